// The check of the token location before anything is sent. The component
// sends to http and https URLs only (RFC 6749 3.2), never to one that
// carries user information (the client authenticates as configured, not
// through the URL) or a fragment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace RESTClient::oauth {

// 1, or kOAuthMissingTokenLocation (unset or empty), kOAuthBadTokenLocation,
// or kOAuthDnsFailed for a host under the special-use domain "invalid"
// (RFC 6761 6.4), which never resolves and is not looked up.
int32_t CheckTokenLocation(const std::optional<std::string>& location);

}  // namespace RESTClient::oauth
