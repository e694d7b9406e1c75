// URL origins (scheme, host, port): what decides where credentials may go on
// a redirect, and the host names that are answered at once because they can
// never resolve. Each backend finds the origin of a URL with the URL parser
// of its HTTP library (CurlOrigin, HttpUrl for WinHTTP); the rules on it are
// these.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::transport {

// Lower-case scheme and host, the default port filled in.
struct Origin {
  std::string scheme;
  std::string host;
  std::string port;
};

bool SameOrigin(const Origin& a, const Origin& b) noexcept;

// Whether a host name lies under the special-use domain "invalid"
// (RFC 6761, 6.4), in any ASCII case, with or without the final dot.
bool IsUnderInvalidDomain(std::string_view host) noexcept;

}  // namespace RESTClient::transport
