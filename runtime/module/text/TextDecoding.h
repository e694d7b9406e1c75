// Body bytes to UTF-16 text with one of the four fixed text encodings, or
// with the encoding that the first bytes reveal.
#pragma once

#include <cstdint>
#include <optional>

#include "restclient/TextEncoding.h"

namespace RESTClient {

// The decoding failed because a UTF-16 body holds a broken surrogate pair.
inline constexpr int32_t kDecodeBrokenSurrogate = -2;

// Decodes `length` bytes in `encoding` into a new NUL-terminated UTF-16 text
// (a block of the shared runtime; `*text` must be null on entry) and returns
// the number of code units produced, at least 1. On failure returns -1 (no
// bytes, an encoding outside 0 to 3, no memory, nothing produced) or
// kDecodeBrokenSurrogate, and `*text` stays null.
//   EncodingAnsi: a leading '?' is dropped; the rest is decoded from the
//     8-bit code page and a U+FEFF put in front unless the first unit's low
//     byte is FF or FE (the count excludes that mark).
//   EncodingUtf8: invalid sequences become U+FFFD; a BOM stays as U+FEFF.
//   EncodingUtf16Le, EncodingUtf16Be: an odd last byte is ignored; a high
//     surrogate must be followed by a low one (else kDecodeBrokenSurrogate),
//     except that the little-endian form drops one that ends the body; a lone
//     low surrogate becomes U+FFFD.
int32_t DecodeText(const uint8_t* bytes, uint32_t length, int32_t encoding,
                   char16_t** text) noexcept;

// The encoding that the body's signature names: an XML declaration's start
// or a byte-order mark. nullopt when there is none.
std::optional<TextEncoding> DetectTextEncoding(const uint8_t* bytes, uint32_t length) noexcept;

// DecodeText with the detected encoding, UTF-8 when none is detected.
int32_t DecodeDetectedText(const uint8_t* bytes, uint32_t length, char16_t** text) noexcept;

// Whether DecodeDetectedText succeeds (memory permitting), found without
// making the text.
bool DetectedTextDecodes(const uint8_t* bytes, uint32_t length) noexcept;

}  // namespace RESTClient
