// UTF-8 to UTF-16. Well-formed UTF-8 is that of the Unicode standard (table
// 3-7): no overlong forms, no surrogates, nothing above U+10FFFF. In
// replacing mode each maximal subpart of an ill-formed sequence (the longest
// prefix of a well-formed sequence, or else a single byte) becomes one
// U+FFFD, as the standard recommends and as the platform layer's decoder
// does; supplementary code points become surrogate pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "text/IllFormed.h"
#include "text/Utf16Surrogates.h"

namespace RESTClient::text {

namespace utf8_detail {

// What a lead byte promises: the continuation bytes that follow and the
// range the first of them must fall in (which rules out overlong forms,
// surrogates and code points above U+10FFFF). 0 continuations: the byte
// starts no sequence.
struct Lead {
  uint8_t continuations;
  uint8_t firstLow;
  uint8_t firstHigh;
  uint8_t payloadMask;
};

constexpr Lead ClassifyLead(uint8_t lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF, 0x1F};
  if (lead == 0xE0) return {2, 0xA0, 0xBF, 0x0F};
  if (lead == 0xED) return {2, 0x80, 0x9F, 0x0F};
  if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF, 0x0F};
  if (lead == 0xF0) return {3, 0x90, 0xBF, 0x07};
  if (lead == 0xF4) return {3, 0x80, 0x8F, 0x07};
  if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF, 0x07};
  return {0, 0, 0, 0};
}

}  // namespace utf8_detail

// The length of the sequence that `lead` begins: 1 for ASCII, 2 to 4 for a
// lead byte, 0 for a byte that begins no sequence.
constexpr size_t Utf8SequenceLength(uint8_t lead) noexcept {
  if (lead < 0x80) return 1;
  const size_t continuations = utf8_detail::ClassifyLead(lead).continuations;
  return continuations == 0 ? 0 : continuations + 1;
}

// One character read from the start of some bytes.
struct Utf8Character {
  size_t length;   // bytes taken: the sequence, or its maximal subpart
  uint32_t point;  // the code point; U+FFFD when ill-formed
  bool wellFormed;
};

// Reads the character at `bytes` (`count` of them, at least one).
constexpr Utf8Character ReadUtf8Character(const uint8_t* bytes, size_t count) noexcept {
  if (bytes[0] < 0x80) return {1, bytes[0], true};
  const utf8_detail::Lead lead = utf8_detail::ClassifyLead(bytes[0]);
  if (lead.continuations == 0) return {1, kReplacementCharacter, false};
  uint32_t point = bytes[0] & lead.payloadMask;
  size_t length = 1;
  for (; length <= lead.continuations; ++length) {
    if (length == count) break;
    const uint8_t next = bytes[length];
    const uint8_t low = length == 1 ? lead.firstLow : 0x80;
    const uint8_t high = length == 1 ? lead.firstHigh : 0xBF;
    if (next < low || next > high) break;
    point = (point << 6) | (next & 0x3Fu);
  }
  if (length <= lead.continuations) return {length, kReplacementCharacter, false};
  return {length, point, true};
}

// Decodes `bytes` into `units`, which has room for bytes.size() units (no
// character gives more units than it has bytes). Answers the number of units
// written, or nullopt with kRefuse at the first ill-formed sequence.
inline std::optional<size_t> DecodeUtf8Into(std::string_view bytes, IllFormed illFormed,
                                            char16_t* units) noexcept {
  const auto* in = reinterpret_cast<const uint8_t*>(bytes.data());
  const uint8_t* const end = in + bytes.size();
  char16_t* out = units;
  while (in < end) {
    // Eight ASCII bytes at a time: the common case of names and values.
    if (end - in >= 8) {
      uint64_t word;
      std::memcpy(&word, in, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        for (int i = 0; i < 8; ++i) out[i] = in[i];
        in += 8;
        out += 8;
        continue;
      }
    }
    const Utf8Character character = ReadUtf8Character(in, static_cast<size_t>(end - in));
    if (!character.wellFormed && illFormed == IllFormed::kRefuse) return std::nullopt;
    in += character.length;
    if (character.point < 0x10000) {
      *out++ = static_cast<char16_t>(character.point);
    } else {
      *out++ = HighSurrogateOf(character.point);
      *out++ = LowSurrogateOf(character.point);
    }
  }
  return static_cast<size_t>(out - units);
}

// Appends the UTF-16 form of `bytes` to `out`. kRefuse: false at the first
// ill-formed sequence, `out` then unchanged; kReplace: always true. May
// throw std::bad_alloc.
inline bool AppendUtf16FromUtf8(std::string_view bytes, IllFormed illFormed, std::u16string& out) {
  const size_t start = out.size();
  out.resize(start + bytes.size());
  const std::optional<size_t> written = DecodeUtf8Into(bytes, illFormed, out.data() + start);
  out.resize(written ? start + *written : start);
  return written.has_value();
}

// The UTF-16 form of well-formed UTF-8; nullopt for anything else. May
// throw std::bad_alloc.
inline std::optional<std::u16string> Utf16FromWellFormedUtf8(std::string_view bytes) {
  std::u16string out;
  if (!AppendUtf16FromUtf8(bytes, IllFormed::kRefuse, out)) return std::nullopt;
  return out;
}

// The UTF-16 form of any bytes, ill-formed sequences as U+FFFD. May throw
// std::bad_alloc.
inline std::u16string Utf16FromUtf8(std::string_view bytes) {
  std::u16string out;
  AppendUtf16FromUtf8(bytes, IllFormed::kReplace, out);
  return out;
}

}  // namespace RESTClient::text
