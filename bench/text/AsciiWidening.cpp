/*
 * Zero-extends bytes to UTF-16 units, sixteen at a time with SSE2 and singly for the rest.
 */
#include "AsciiWidening.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RESTClient::bench {

void WidenAscii(const uint8_t* bytes, size_t count, char16_t* units) noexcept {
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; count - i >= 16; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    // Interleaving with zero bytes makes each byte the low half of its unit: 0x41 becomes 0x0041.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i), _mm_unpacklo_epi8(block, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i + 8), _mm_unpackhi_epi8(block, zero));
  }
#endif
  for (; i < count; ++i) units[i] = bytes[i];
}

}  // namespace RESTClient::bench
