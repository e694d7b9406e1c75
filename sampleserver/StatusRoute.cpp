#include "StatusRoute.h"

#include <optional>
#include <string>

#include "JsonReply.h"

namespace RESTClient::sampleserver {

namespace {

// The code of "/status/NNN": three digits, 200 to 599; nothing otherwise.
std::optional<int> AskedStatus(std::string_view path) {
  path.remove_prefix(kStatusPath.size());
  if (path.size() != 4 || path[0] != '/') return std::nullopt;
  int code = 0;
  for (char digit : path.substr(1)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    code = code * 10 + (digit - '0');
  }
  if (code < 200 || code > 599) return std::nullopt;
  return code;
}

}  // namespace

bool IsStatusPath(std::string_view path) {
  return path == kStatusPath ||
         (path.starts_with(kStatusPath) && path.substr(kStatusPath.size()).starts_with('/'));
}

Response AnswerStatus(const Request& request) {
  const std::optional<int> code = AskedStatus(request.path);
  if (!code) {
    return ErrorResponse(400, "invalid_request",
                         "ask for /status/{code} with a three-digit code from 200 to 599");
  }
  Response response;
  if (*code == 204 || *code == 205 || *code == 304) {
    response.status = *code;  // no content, by definition (RFC 9110 15.3.5, 15.3.6, 15.4.5)
  } else {
    response = ErrorResponse(*code, "status_" + std::to_string(*code), "the status you asked for");
  }
  // The challenge that a 401 must carry (RFC 9110 15.5.2), as the protected
  // items give it.
  if (*code == 401) response.setHeader("WWW-Authenticate", "Bearer realm=\"sample\"");
  return response;
}

}  // namespace RESTClient::sampleserver
