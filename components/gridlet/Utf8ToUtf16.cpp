#include "Utf8ToUtf16.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "text/Utf16Surrogates.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RESTClient::gridlet {

namespace {

// The code point of the sequence at `in` of `length` bytes (2 to 4), which
// the parser has checked.
uint32_t PointOf(const uint8_t* in, size_t length) {
  if (length == 2) return (in[0] & 0x1Fu) << 6 | (in[1] & 0x3Fu);
  if (length == 3) return (in[0] & 0x0Fu) << 12 | (in[1] & 0x3Fu) << 6 | (in[2] & 0x3Fu);
  return (in[0] & 0x07u) << 18 | (in[1] & 0x3Fu) << 12 | (in[2] & 0x3Fu) << 6 | (in[3] & 0x3Fu);
}

}  // namespace

std::u16string_view ConvertUtf8ToUtf16(std::string_view utf8, std::u16string& scratch) {
  // Never more units than bytes.
  if (scratch.size() < utf8.size()) scratch.resize(utf8.size());
  // The texts are short (most cells hold a few words), so what counts is
  // the cost per character: the parser checked the UTF-8 already, so a
  // sequence is read by its lead byte alone, without the checks of the
  // general decoder (text/Utf8Decode.h).
  const auto* in = reinterpret_cast<const uint8_t*>(utf8.data());
  const uint8_t* const end = in + utf8.size();
  char16_t* const units = scratch.data();
  char16_t* out = units;
  while (in != end) {
#if defined(__SSE2__)
    if (end - in >= 16) {
      // Sixteen bytes widened at once; from the first that is not ASCII on,
      // the units are written again below. There is room: never more units
      // than bytes, and the block's bytes are not consumed yet.
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
      const auto mask = static_cast<unsigned>(_mm_movemask_epi8(block));
      const size_t ascii = mask == 0 ? 16 : static_cast<size_t>(__builtin_ctz(mask));
      in += ascii;
      out += ascii;
      if (ascii == 16) continue;
    }
#endif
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
    const uint8_t lead = *in;
    if (lead < 0x80) {
      *out++ = lead;
      ++in;
      continue;
    }
    const size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (static_cast<size_t>(end - in) < length) break;  // not checked UTF-8 after all
    const uint32_t point = PointOf(in, length);
    in += length;
    if (point < 0x10000) {
      *out++ = static_cast<char16_t>(point);
    } else {
      *out++ = text::HighSurrogateOf(point);
      *out++ = text::LowSurrogateOf(point);
    }
  }
  return std::u16string_view(units, static_cast<size_t>(out - units));
}

}  // namespace RESTClient::gridlet
