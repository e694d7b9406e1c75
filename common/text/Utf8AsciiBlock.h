// The ASCII step of the UTF-8 decoders: 16 bytes at a time, with SSE2 where
// the compiler targets it, else two 64-bit words at a time. Text is mostly
// ASCII in runs of a few words, so a step tells where in the block the run
// ends, not only whether the whole block is ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RESTClient::text::utf8 {

inline constexpr size_t kAsciiBlockBytes = 16;

// Bit i stands for byte i of a block and is set when that byte is not ASCII;
// 0 means the whole block is ASCII.
using BlockMask = uint32_t;

// The number of ASCII bytes before the first that is not; `mask` is not 0.
inline size_t AsciiBefore(BlockMask mask) noexcept {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<size_t>(__builtin_ctz(mask));
#else
  size_t index = 0;
  for (; (mask & 1u) == 0; mask >>= 1) ++index;
  return index;
#endif
}

// Without vector instructions, for a tail of a word, and to check the vector
// path against.
namespace portable {

inline BlockMask WordMask(const uint8_t* bytes) noexcept {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  if ((word & 0x8080808080808080u) == 0) return 0;
  BlockMask mask = 0;
  for (size_t i = 0; i < 8; ++i) mask |= static_cast<BlockMask>(bytes[i] >> 7) << i;
  return mask;
}

inline BlockMask ScanBlock(const uint8_t* bytes) noexcept {
  return WordMask(bytes) | WordMask(bytes + 8) << 8;
}

inline BlockMask WidenBlock(const uint8_t* bytes, char16_t* units) noexcept {
  for (size_t i = 0; i < kAsciiBlockBytes; ++i) units[i] = bytes[i];
  return ScanBlock(bytes);
}

}  // namespace portable

// The mask of the 16 bytes at `bytes`.
inline BlockMask ScanBlock(const uint8_t* bytes) noexcept {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<BlockMask>(_mm_movemask_epi8(block));
#else
  return portable::ScanBlock(bytes);
#endif
}

// Widens all 16 bytes at `bytes` to units[0..15], whatever they are, and
// answers their mask: the units from the first byte that is not ASCII on are
// to be overwritten.
inline BlockMask WidenBlock(const uint8_t* bytes, char16_t* units) noexcept {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i zero = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(block, zero));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 8), _mm_unpackhi_epi8(block, zero));
  return static_cast<BlockMask>(_mm_movemask_epi8(block));
#else
  return portable::WidenBlock(bytes, units);
#endif
}

}  // namespace RESTClient::text::utf8
