/*
 * Answers with a fixed greeting, re-encoded when the query names a charset, under a Content-Type
 * that states the charset or leaves it out.
 */
#include "HelloRoute.h"

#include <string>

#include "Charsets.h"
#include "HttpMessage.h"
#include "JsonReply.h"

namespace RESTClient::sampleserver {

namespace {

// "Grüße", "こんにちは" and a waving hand (U+1F44B, a surrogate pair in UTF-16).
constexpr std::string_view kGreeting =
    "Hello from the sample API! Gr\u00fc\u00dfe, \u3053\u3093\u306b\u3061\u306f \U0001F44B\n";

}  // namespace

Response AnswerHello(const Request& request) {
  std::string body(kGreeting);
  std::string charsetName = "utf-8";
  if (const std::optional<std::string_view> asked = request.queryValue("charset")) {
    const TextCharset* charset = FindTextCharset(*asked);
    if (charset == nullptr) return UnsupportedCharset(TextCharsetNames());
    body = EncodeText(*charset, kGreeting);
    // Takes the table's spelling: ?charset=utf-16 is answered with "UTF-16".
    charsetName = CharsetName(*charset);
  }
  const std::optional<std::string_view> declare = request.queryValue("declare");
  // Only "no", in any case, drops the charset. The body keeps its encoding, so
  // ?charset=UTF-16&declare=no sends UTF-16 bytes as bare text/plain.
  const bool declared = !declare || !EqualsIgnoringCase(*declare, "no");
  Response response;
  response.setHeader("Content-Type",
                     declared ? "text/plain; charset=" + charsetName : "text/plain");
  response.body = std::move(body);
  return response;
}

}  // namespace RESTClient::sampleserver
