// UTF-16 and code points to UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/IllFormed.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient::text {

// `point` must be a Unicode scalar value (not a surrogate, at most
// U+10FFFF). May throw std::bad_alloc.
inline void AppendUtf8(std::string& out, uint32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

// Appends the UTF-8 form of `units` to `out`. An unpaired surrogate fails
// the conversion (kRefuse: false, `out` holds what came before it) or
// becomes U+FFFD (kReplace: always true). May throw std::bad_alloc.
inline bool AppendUtf8FromUtf16(std::u16string_view units, IllFormed illFormed, std::string& out) {
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t point = units[i];
    if (IsHighSurrogate(point) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
      point = CombineSurrogates(point, units[++i]);
    } else if (IsSurrogate(point)) {
      if (illFormed == IllFormed::kRefuse) return false;
      point = kReplacementCharacter;
    }
    AppendUtf8(out, point);
  }
  return true;
}

// The UTF-8 form of `units`, unpaired surrogates as U+FFFD. May throw
// std::bad_alloc.
inline std::string Utf8FromUtf16(std::u16string_view units) {
  std::string out;
  out.reserve(units.size());
  AppendUtf8FromUtf16(units, IllFormed::kReplace, out);
  return out;
}

}  // namespace RESTClient::text
