// UTF-16 surrogates: telling them apart, pairing them, splitting a
// supplementary code point into them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace RESTClient::text {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

constexpr bool IsHighSurrogate(uint32_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(uint32_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(uint32_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate.
constexpr uint32_t CombineSurrogates(uint32_t high, uint32_t low) noexcept {
  return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

// The pair of a code point above U+FFFF (at most U+10FFFF).
constexpr char16_t HighSurrogateOf(uint32_t point) noexcept {
  return static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
}
constexpr char16_t LowSurrogateOf(uint32_t point) noexcept {
  return static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
}

// Units taken by the character at `position` of `count` units: 2 for a
// surrogate pair, else 1 (an unpaired surrogate is one character of its own).
constexpr size_t Utf16CharacterLength(const char16_t* units, size_t count,
                                      size_t position) noexcept {
  return IsHighSurrogate(units[position]) && position + 1 < count &&
                 IsLowSurrogate(units[position + 1])
             ? 2
             : 1;
}

// One unit, or a pair above U+FFFF. `point` must be a Unicode scalar value.
// May throw std::bad_alloc.
inline void AppendUtf16(std::u16string& out, uint32_t point) {
  if (point < 0x10000) {
    out += static_cast<char16_t>(point);
  } else {
    out += HighSurrogateOf(point);
    out += LowSurrogateOf(point);
  }
}

}  // namespace RESTClient::text
