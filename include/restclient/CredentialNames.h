// Which header names (and query parameter names) carry credentials: the
// transport leaves such request headers out of a redirect to another
// origin, and a host may mask their values wherever it shows a request (the
// restclient command does in what -v shows). The one definition: the
// transport includes this header too.
#pragma once

#include <cstddef>
#include <string_view>

namespace RESTClient::transport {

namespace credential_detail {

// ASCII case folding of its own, so that the SDK needs nothing of the
// project's libraries.
constexpr char Lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `part` (lower case) occurs in `text` at `start`, ASCII case-insensitive.
constexpr bool MatchesAt(std::string_view text, size_t start, std::string_view part) noexcept {
  for (size_t i = 0; i < part.size(); ++i) {
    if (Lower(text[start + i]) != part[i]) return false;
  }
  return true;
}

constexpr bool Equals(std::string_view text, std::string_view lower) noexcept {
  return text.size() == lower.size() && MatchesAt(text, 0, lower);
}

constexpr bool Contains(std::string_view text, std::string_view lower) noexcept {
  for (size_t start = 0; start + lower.size() <= text.size(); ++start) {
    if (MatchesAt(text, start, lower)) return true;
  }
  return false;
}

}  // namespace credential_detail

// Authorization, Proxy-Authorization, Cookie and Set-Cookie, and every name
// that holds "auth", "key", "token", "secret", "password" or "passwd"
// (X-Api-Key, X-Auth, access_token ...), ASCII case-insensitive. Coarse on
// purpose: a harmless name such as X-Monkey counts too, so that no secret
// escapes for want of a listed name.
constexpr bool IsCredentialName(std::string_view name) noexcept {
  if (credential_detail::Equals(name, "cookie") || credential_detail::Equals(name, "set-cookie")) {
    return true;
  }
  // "auth" covers Authorization and Proxy-Authorization.
  constexpr std::string_view kParts[] = {"auth", "key", "token", "secret", "password", "passwd"};
  for (std::string_view part : kParts) {
    if (credential_detail::Contains(name, part)) return true;
  }
  return false;
}

}  // namespace RESTClient::transport
