// HTTP tokens (RFC 9110, 5.6.2): what a method and a header name are made
// of, in narrow and UTF-16 text alike.
#pragma once

#include <string_view>

namespace RESTClient::text {

// A tchar: a letter, a digit, or one of !#$%&'*+-.^_`|~
template <class Unit>
constexpr bool IsTokenChar(Unit unit) noexcept {
  if ((unit >= Unit('0') && unit <= Unit('9')) || (unit >= Unit('A') && unit <= Unit('Z')) ||
      (unit >= Unit('a') && unit <= Unit('z'))) {
    return true;
  }
  for (const char mark : std::string_view("!#$%&'*+-.^_`|~")) {
    if (unit == Unit(mark)) return true;
  }
  return false;
}

// One tchar or more.
template <class Unit>
constexpr bool IsToken(std::basic_string_view<Unit> text) noexcept {
  if (text.empty()) return false;
  for (const Unit unit : text) {
    if (!IsTokenChar(unit)) return false;
  }
  return true;
}

}  // namespace RESTClient::text
