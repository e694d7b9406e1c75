/*
 * Turns UTF-8 into UTF-16 in one pass, widening whole 16-byte blocks while they are pure ASCII and
 * otherwise decoding one sequence by its lead byte. No sequence yields more units than it has
 * bytes, so `out` never passes `in` and room for `count` units is enough, even for the 16-unit
 * stores.
 */
#include "Utf8Reference.h"

#include <emmintrin.h>

namespace RESTClient::bench {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The bounds check comes first, so a sequence cut off by the end of input is never read past it.
bool Continues(const uint8_t* bytes, size_t at, size_t count) {
  return at < count && (bytes[at] & 0xC0) == 0x80;
}

}  // namespace

size_t DecodeUtf8Sse2(const uint8_t* bytes, size_t count, char16_t* units) noexcept {
  size_t in = 0;
  size_t out = 0;
  const __m128i zero = _mm_setzero_si128();
  while (in < count) {
    if (count - in >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + in));
      const int mask = _mm_movemask_epi8(block);
      if (mask == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + out), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units + out + 8),
                         _mm_unpackhi_epi8(block, zero));
        in += 16;
        out += 16;
        continue;
      }
      // The lowest set bit marks the first non-ASCII byte: mask 0x08 means three ASCII bytes to
      // copy, then a lead at index 3.
      const auto ascii = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
      for (size_t i = 0; i < ascii; ++i) units[out + i] = bytes[in + i];
      in += ascii;
      out += ascii;
    }
    const uint8_t lead = bytes[in];
    if (lead < 0x80) {
      units[out++] = lead;
      ++in;
    } else if (lead >= 0xC2 && lead <= 0xDF && Continues(bytes, in + 1, count)) {
      units[out++] = static_cast<char16_t>(((lead & 0x1Fu) << 6) | (bytes[in + 1] & 0x3Fu));
      in += 2;
    } else if ((lead & 0xF0) == 0xE0 && Continues(bytes, in + 1, count) &&
               Continues(bytes, in + 2, count)) {
      units[out++] = static_cast<char16_t>(((lead & 0x0Fu) << 12) | ((bytes[in + 1] & 0x3Fu) << 6) |
                                           (bytes[in + 2] & 0x3Fu));
      in += 3;
    } else if ((lead & 0xF8) == 0xF0 && Continues(bytes, in + 1, count) &&
               Continues(bytes, in + 2, count) && Continues(bytes, in + 3, count)) {
      const uint32_t point = ((lead & 0x07u) << 18) | ((bytes[in + 1] & 0x3Fu) << 12) |
                             ((bytes[in + 2] & 0x3Fu) << 6) | (bytes[in + 3] & 0x3Fu);
      // 0xD7C0 is 0xD800 less 0x10000 >> 10, which saves subtracting 0x10000 first: U+1F600 gives
      // 0xD7C0 + 0x7D = 0xD83D, then 0xDE00.
      units[out++] = static_cast<char16_t>(0xD7C0 + (point >> 10));
      units[out++] = static_cast<char16_t>(0xDC00 | (point & 0x3FF));
      in += 4;
    } else {
      units[out++] = kReplacement;
      ++in;
    }
  }
  return out;
}

}  // namespace RESTClient::bench
