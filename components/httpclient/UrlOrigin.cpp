/*
 * Compares two origins part by part, and tests a host name for one reserved domain.
 */
#include "UrlOrigin.h"

#include "AsciiText.h"

namespace RESTClient::transport {

namespace {

constexpr std::string_view kInvalid = "invalid";

}  // namespace

bool SameOrigin(const Origin& a, const Origin& b) noexcept {
  // Compared byte for byte, which relies on Origin's lower case and filled-in port.
  return a.scheme == b.scheme && a.host == b.host && a.port == b.port;
}

bool IsUnderInvalidDomain(std::string_view host) noexcept {
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  if (host.size() < kInvalid.size()) return false;
  if (!EqualsIgnoringAsciiCase(host.substr(host.size() - kInvalid.size()), kInvalid)) return false;
  // Only a whole label counts: "a.invalid" matches, "notinvalid" does not.
  return host.size() == kInvalid.size() || host[host.size() - kInvalid.size() - 1] == '.';
}

}  // namespace RESTClient::transport
