// The guard of the protected routes (RFC 6750): an access token from
// `Authorization: Bearer TOKEN` that this server gave out, still valid, and
// with the scope the method needs (GET and HEAD items:read, the others
// items:write). Tokens in the query or the body are not taken.
//   no token (or another scheme)  401, WWW-Authenticate: Bearer realm="sample"
//   a malformed header            400, ... error="invalid_request"
//   unknown or expired token      401, ... error="invalid_token"
//   too small a scope             403, ... error="insufficient_scope", scope="..."
#pragma once

#include <optional>

#include "HttpMessage.h"
#include "TokenStore.h"

namespace RESTClient::sampleserver {

inline constexpr std::string_view kReadScope = "items:read";
inline constexpr std::string_view kWriteScope = "items:write";

// Nothing when the request may pass, else the refusal to answer with.
std::optional<Response> CheckBearer(const Request& request, TokenStore& tokens);

}  // namespace RESTClient::sampleserver
