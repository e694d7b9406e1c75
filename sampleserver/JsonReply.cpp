/*
 * Builds JSON answers in layers: the error helpers make a small document, JsonResponse adds status
 * and Content-Type, and JsonText writes the body.
 */
#include "JsonReply.h"

namespace RESTClient::sampleserver {

// The indent of -1 keeps the document on one line, so the added newline ends it.
std::string JsonText(const Json& document) {
  // Replacement keeps a stray byte of a request from failing the answer.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

Response JsonResponse(int status, const Json& document) {
  Response response;
  response.status = status;
  response.setHeader("Content-Type", kJsonUtf8);
  response.body = JsonText(document);
  return response;
}

Response ErrorResponse(int status, std::string_view error, std::string_view description) {
  return JsonResponse(status, Json{{"error", error}, {"error_description", description}});
}

Response UnsupportedCharset(const std::vector<std::string_view>& known) {
  std::string names;
  for (std::string_view name : known) {
    // Nothing precedes the first name, which gives "A, B" without a stray comma.
    names += names.empty() ? "" : ", ";
    names += name;
  }
  return ErrorResponse(400, "unsupported_charset", "charset is one of " + names);
}

}  // namespace RESTClient::sampleserver
