// Small helpers on header bytes (names and values as they go over the wire):
// ASCII case folding and the blanks (SP, HTAB) around values. Header-only,
// so that the host can use what is built on them.
#pragma once

#include <string_view>

namespace RESTClient::transport {

constexpr char AsciiLower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII case-insensitive equality (other bytes compare exactly).
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Whether `text` holds `part` anywhere, ASCII case-insensitive.
constexpr bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view part) noexcept {
  if (part.size() > text.size()) return false;
  for (size_t start = 0; start + part.size() <= text.size(); ++start) {
    if (EqualsIgnoringAsciiCase(text.substr(start, part.size()), part)) return true;
  }
  return false;
}

constexpr bool IsBlank(char c) noexcept {
  return c == ' ' || c == '\t';
}

// Without leading and trailing SP and HTAB.
constexpr std::string_view TrimBlanks(std::string_view text) noexcept {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace RESTClient::transport
