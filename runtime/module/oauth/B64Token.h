// The syntax of a bearer token (RFC 6750 2.1):
//   b64token = 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"="
// Only such a token goes into "Authorization: Bearer <token>": anything
// else (a blank, ";", a control character, a non-ASCII character) could
// change the meaning of the header line or of the request. Both the OAuth
// component (UTF-8 text) and the module (UTF-16 text) check server tokens
// with it.
#pragma once

#include <string_view>

namespace RESTClient {

template <class Char>
constexpr bool IsB64Token(std::basic_string_view<Char> token) noexcept {
  size_t end = 0;
  for (; end < token.size(); ++end) {
    const Char c = token[end];
    const bool tokenCharacter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~' || c == '+' || c == '/';
    if (!tokenCharacter) break;
  }
  if (end == 0) return false;
  for (; end < token.size(); ++end) {
    if (token[end] != '=') return false;
  }
  return true;
}

}  // namespace RESTClient
