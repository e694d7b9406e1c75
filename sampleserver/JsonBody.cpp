/*
 * Turns a request body into a JSON document in stages, each of which can end the call with
 * `failure` filled in. The Content-Type is checked first, and a body in a charset other than UTF-8
 * is decoded into a local buffer. A SAX pass then measures the nesting, and only text that passes
 * it is parsed into a document.
 */
#include "JsonBody.h"

#include <string>

#include "Charsets.h"
#include "JsonReply.h"
#include "MediaType.h"

namespace RESTClient::sampleserver {

namespace {

// Follows the nesting of a JSON text without building anything and stops
// at the first level beyond the limit.
class DepthCheck final : public nlohmann::json_sax<Json> {
 public:
  explicit DepthCheck(size_t limit) : limit_(limit) {}
  bool tooDeep() const { return tooDeep_; }

  // Scalars and keys leave the depth alone; true tells the parser to go on.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(); }
  bool end_array() override { return Close(); }
  // A syntax error ends the pass with tooDeep_ still false, so malformed text goes on to
  // Json::parse and is refused there as not JSON.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // False makes the parser stop at once, so the flag stays set. With a limit of 64, the 64th open
  // level gives 64 > 64 and goes on; the 65th gives 65 > 64 and stops.
  bool Open() {
    tooDeep_ = ++depth_ > limit_;
    return !tooDeep_;
  }
  // Siblings do not add up: [[],[]] runs through the depths 1, 2, 1, 2, 1, 0.
  bool Close() {
    --depth_;
    return true;
  }

  const size_t limit_;
  size_t depth_ = 0;
  bool tooDeep_ = false;
};

bool NestsTooDeeply(std::string_view text) {
  DepthCheck check(kMaxJsonBodyDepth);
  // The result is ignored because it is false for a syntax error too; only the flag tells the two
  // apart.
  Json::sax_parse(text, &check);
  return check.tooDeep();
}

}  // namespace

std::optional<Json> ReadJsonBody(const Request& request, Response& failure) {
  // Lives as long as the function, because `text` may view it until the parse is done.
  std::string decoded;
  std::string_view text = request.body;
  if (const std::optional<std::string_view> contentType = request.header("Content-Type")) {
    const std::optional<MediaType> media = ParseMediaType(*contentType);
    if (!media || !media->isJson()) {
      failure = ErrorResponse(415, "unsupported_media_type", "send the body as application/json");
      return std::nullopt;
    }
    if (media->charset && !EqualsIgnoringCase(*media->charset, "UTF-8")) {
      switch (DecodeBody(*media->charset, request.body, decoded)) {
        case BodyDecoding::kDecoded:
          text = decoded;
          break;
        case BodyDecoding::kUnknownCharset:
          failure = ErrorResponse(415, "unsupported_charset",
                                  "the charset of Content-Type is unknown here");
          return std::nullopt;
        case BodyDecoding::kInvalidBytes:
          failure = ErrorResponse(400, "invalid_json",
                                  "the body is not valid in the charset of Content-Type");
          return std::nullopt;
      }
    }
  }
  if (NestsTooDeeply(text)) {
    failure = ErrorResponse(400, "invalid_json",
                            "the body nests arrays and objects deeper than " +
                                std::to_string(kMaxJsonBodyDepth) + " levels");
    return std::nullopt;
  }
  // With exceptions switched off by the last argument, a syntax error yields a discarded value
  // instead of a throw.
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    failure = ErrorResponse(400, "invalid_json", "the body is not JSON");
    return std::nullopt;
  }
  return document;
}

}  // namespace RESTClient::sampleserver
