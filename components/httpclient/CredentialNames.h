// The one definition of which header names (and query parameter names)
// carry credentials: the transport leaves such request headers out of a
// redirect to another origin, and the restclient command masks their values
// in what -v shows. Header-only, so that the host uses it without linking
// the component.
#pragma once

#include <string_view>

#include "AsciiText.h"

namespace RESTClient::transport {

// Authorization, Proxy-Authorization, Cookie and Set-Cookie, and every name
// that holds "auth", "key", "token", "secret", "password" or "passwd"
// (X-Api-Key, X-Auth, access_token ...), ASCII case-insensitive. Coarse on
// purpose: a harmless name such as X-Monkey counts too, so that no secret
// escapes for want of a listed name.
constexpr bool IsCredentialName(std::string_view name) noexcept {
  if (EqualsIgnoringAsciiCase(name, "cookie") || EqualsIgnoringAsciiCase(name, "set-cookie")) {
    return true;
  }
  // "auth" covers Authorization and Proxy-Authorization.
  constexpr std::string_view kParts[] = {"auth", "key", "token", "secret", "password", "passwd"};
  for (std::string_view part : kParts) {
    if (ContainsIgnoringAsciiCase(name, part)) return true;
  }
  return false;
}

}  // namespace RESTClient::transport
