#include "EchoRoute.h"

#include <string>

#include "JsonReply.h"

namespace RESTClient::sampleserver {

namespace {

constexpr std::string_view kCredentialHeaders[] = {"Authorization", "Proxy-Authorization",
                                                   "Cookie"};
constexpr std::string_view kMasked = "\u2026";  // HORIZONTAL ELLIPSIS

bool IsCredential(std::string_view name) {
  for (std::string_view credential : kCredentialHeaders) {
    if (EqualsIgnoringCase(name, credential)) return true;
  }
  return false;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

// The body as a JSON string when it is valid UTF-8, else null. The JSON
// writer's own check decides, strictly (no overlong forms, surrogates or
// code points beyond U+10FFFF), so that text is never shown with
// replacement characters.
Json BodyText(const std::string& body) {
  Json text = body;
  try {
    (void)text.dump();
  } catch (const Json::type_error&) {
    return nullptr;
  }
  return text;
}

}  // namespace

Response AnswerEcho(const Request& request) {
  Json headers = Json::array();
  for (const HeaderField& field : request.headers) {
    headers.push_back(
        {{"name", field.name}, {"value", IsCredential(field.name) ? kMasked : field.value}});
  }
  return JsonResponse(200, Json{{"method", request.method},
                                {"path", request.path},
                                {"query", request.rawQuery},
                                {"headers", std::move(headers)},
                                {"body_length", request.body.size()},
                                {"body_hex", Hex(request.body)},
                                {"body_text", BodyText(request.body)}});
}

}  // namespace RESTClient::sampleserver
