/*
 * Turns a request body into a parsed document in three steps: media type, charset, JSON. The first
 * step that fails fills the failure response and ends the call; on success that response is left
 * untouched.
 */
#include "JsonBody.h"

#include "Charsets.h"
#include "JsonReply.h"
#include "MediaType.h"

namespace RESTClient::sampleserver {

std::optional<Json> ReadJsonBody(const Request& request, Response& failure) {
  // Declared out here because text may come to view it, and must stay valid until the parse below.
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
  // The false turns exceptions off: a syntax error comes back as a discarded value, which the next
  // line tests.
  Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    failure = ErrorResponse(400, "invalid_json", "the body is not JSON");
    return std::nullopt;
  }
  return document;
}

}  // namespace RESTClient::sampleserver
