// Facts about UTF-16 code units that every converter needs.
#pragma once

#include <cstddef>

namespace RESTClient::platform {

constexpr bool IsHighSurrogate(char16_t unit) noexcept {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) noexcept {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Units taken by the character at `position`: 2 for a surrogate pair, else 1
// (an unpaired surrogate counts as one character of its own).
constexpr size_t CharacterLength(const char16_t* units, size_t unitCount,
                                 size_t position) noexcept {
  return IsHighSurrogate(units[position]) && position + 1 < unitCount &&
                 IsLowSurrogate(units[position + 1])
             ? 2
             : 1;
}

}  // namespace RESTClient::platform
