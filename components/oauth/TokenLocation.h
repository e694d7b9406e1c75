// The check of the token location before anything is sent. The component
// sends to https URLs, and to plain http ones only when the host is
// loopback (127.0.0.0/8 in four decimal parts, [::1] in any spelling,
// "localhost"): RFC 6749 3.2 requires TLS for the token endpoint, since the
// client secret, the password and the token cross the network; on this
// machine they do not. It never sends to a URL that carries user
// information (the client authenticates as configured, not through the
// URL) or a fragment.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace RESTClient::oauth {

// 1, or kOAuthMissingTokenLocation (unset or empty), kOAuthBadTokenLocation,
// kOAuthDnsFailed for a host under the special-use domain "invalid"
// (RFC 6761 6.4), which never resolves and is not looked up, or
// kOAuthInsecureTokenLocation for plain http to a host that is not
// loopback.
int32_t CheckTokenLocation(const std::optional<std::string>& location);

}  // namespace RESTClient::oauth
