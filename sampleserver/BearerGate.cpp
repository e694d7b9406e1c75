/*
 * Decides whether a request may reach a protected route. CheckBearer tests in a fixed order:
 * header count, scheme, token form, stored grant, then scope. The first failure becomes the answer
 * that Refuse builds. An empty result lets the request pass, so a caller has to send a returned
 * response instead of going on.
 */
#include "BearerGate.h"

#include <algorithm>
#include <string>

#include "JsonReply.h"

namespace RESTClient::sampleserver {

namespace {

// An error answer with its challenge. Without a token the challenge names
// no error (RFC 6750 3.1); the body still says what is missing.
Response Refuse(int status, std::string_view error, std::string_view description,
                std::string_view scope = {}) {
  Response response = ErrorResponse(status, error.empty() ? "unauthorized" : error, description);
  std::string challenge = "Bearer realm=\"sample\"";
  if (!error.empty()) challenge += ", error=\"" + std::string(error) + "\"";
  if (!scope.empty()) challenge += ", scope=\"" + std::string(scope) + "\"";
  response.setHeader("WWW-Authenticate", challenge);
  return response;
}

// b64token = 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"="
bool IsB64Token(std::string_view text) {
  // Padding may stand only at the end: "ab==" passes, while "a=b" fails because its '=' lies
  // before the last other character. Empty text, or '=' alone, has no such character and is
  // refused.
  const size_t end = text.find_last_not_of('=');
  if (end == std::string_view::npos) return false;
  const auto allowed = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~+/").find(c) != std::string_view::npos;
  };
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end) + 1, allowed);
}

}  // namespace

std::optional<Response> CheckBearer(const Request& request, TokenStore& tokens) {
  if (request.headerCount("Authorization") > 1) {
    return Refuse(400, "invalid_request", "more than one Authorization header");
  }
  const std::optional<std::string_view> authorization = request.header("Authorization");
  // A missing header leaves the scheme empty and ends in the 401 below; a bare "Bearer" without a
  // space passes the scheme check with an empty token and ends in 400.
  const size_t space = authorization ? authorization->find(' ') : std::string_view::npos;
  const std::string_view scheme = authorization ? authorization->substr(0, space) : "";
  if (!EqualsIgnoringCase(scheme, "Bearer")) {
    return Refuse(401, "", "this resource needs Authorization: Bearer TOKEN");
  }
  std::string_view token = space == std::string_view::npos ? "" : authorization->substr(space);
  while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
  if (!IsB64Token(token)) return Refuse(400, "invalid_request", "the Bearer token is malformed");

  const std::optional<TokenGrant> grant = tokens.find(std::string(token));
  if (!grant) return Refuse(401, "invalid_token", "the access token is unknown or expired");
  const bool reads = request.method == "GET" || request.method == "HEAD";
  const std::string_view needed = reads ? kReadScope : kWriteScope;
  // Only the one needed scope is looked for, so a grant of items:write alone does not allow a GET.
  if (!grant->scope.contains(needed)) {
    return Refuse(403, "insufficient_scope", "this request needs the scope " + std::string(needed),
                  needed);
  }
  return std::nullopt;
}

}  // namespace RESTClient::sampleserver
