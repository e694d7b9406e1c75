// Case of ASCII letters, in narrow and UTF-16 text alike. Only A-Z and a-z
// change; every other unit (bytes above 0x7F among them) stays as it is, so
// that no locale ever decides what a header name or a charset name means.
#pragma once

#include <string>
#include <string_view>

namespace RESTClient::text {

template <class Unit>
constexpr bool IsAsciiUpper(Unit unit) noexcept {
  return unit >= Unit('A') && unit <= Unit('Z');
}

template <class Unit>
constexpr bool IsAsciiLower(Unit unit) noexcept {
  return unit >= Unit('a') && unit <= Unit('z');
}

template <class Unit>
constexpr Unit LowerAscii(Unit unit) noexcept {
  return IsAsciiUpper(unit) ? static_cast<Unit>(unit + (Unit('a') - Unit('A'))) : unit;
}

template <class Unit>
constexpr Unit UpperAscii(Unit unit) noexcept {
  return IsAsciiLower(unit) ? static_cast<Unit>(unit - (Unit('a') - Unit('A'))) : unit;
}

template <class Unit>
constexpr bool EqualsIgnoringAsciiCase(std::basic_string_view<Unit> a,
                                       std::basic_string_view<Unit> b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Overloads for the two kinds of text, so that literals and strings convert.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  return EqualsIgnoringAsciiCase<char>(a, b);
}
constexpr bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) noexcept {
  return EqualsIgnoringAsciiCase<char16_t>(a, b);
}

// A copy with A-Z made a-z. May throw std::bad_alloc.
inline std::string LowerAsciiCopy(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

}  // namespace RESTClient::text
