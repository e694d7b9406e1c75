// Blanks around values. HTTP's optional white space (RFC 9110, 5.6.3) is a
// blank: SP or HTAB. Where a rule trims U+0020 alone (command-line texts,
// for one), the Spaces variants say so at the call site.
#pragma once

#include <string_view>

namespace RESTClient::text {

// SP or HTAB.
template <class Unit>
constexpr bool IsBlank(Unit unit) noexcept {
  return unit == Unit(' ') || unit == Unit('\t');
}

// U+0020 alone.
template <class Unit>
constexpr bool IsSpace(Unit unit) noexcept {
  return unit == Unit(' ');
}

template <class Unit, class IsTrimmed>
constexpr std::basic_string_view<Unit> TrimmedBy(std::basic_string_view<Unit> text,
                                                 IsTrimmed isTrimmed) noexcept {
  size_t first = 0;
  size_t end = text.size();
  while (first < end && isTrimmed(text[first])) ++first;
  while (end > first && isTrimmed(text[end - 1])) --end;
  return text.substr(first, end - first);
}

// Without the SP and HTAB at either end.
constexpr std::string_view TrimBlanks(std::string_view text) noexcept {
  return TrimmedBy(text, IsBlank<char>);
}
constexpr std::u16string_view TrimBlanks(std::u16string_view text) noexcept {
  return TrimmedBy(text, IsBlank<char16_t>);
}

// Without the U+0020 at either end (HTAB stays).
constexpr std::string_view TrimSpaces(std::string_view text) noexcept {
  return TrimmedBy(text, IsSpace<char>);
}
constexpr std::u16string_view TrimSpaces(std::u16string_view text) noexcept {
  return TrimmedBy(text, IsSpace<char16_t>);
}

}  // namespace RESTClient::text
