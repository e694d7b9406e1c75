/*
 * Computes MD5 digests and, through Md5Hex, their 32-digit lowercase hex text. Input gathers in
 * the context's 64-byte block, and each time the block fills it is folded into the four state
 * words. The running bit count serves twice: it tells how far the block is filled, and it is
 * appended as the message length at the end. A context goes through Md5Init, then Md5Update as
 * often as needed, then Md5Final, after which the stored digest no longer changes.
 */
#include "module/text/Md5.h"

#include <cstring>
#include <utility>

#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {

constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// floor(abs(sin(i + 1)) * 2^32)
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The count must stay within 1 to 31, since 0 would shift by the full 32 bits, which is undefined;
// kShift holds 4 to 23.
uint32_t RotateLeft(uint32_t value, uint32_t count) {
  return (value << count) | (value >> (32 - count));
}

// One step of round `Round` (0 to 3) for step `i` (0 to 63): the four
// rounds differ in their mixing function and in the order they take the
// words of the block in. Everything but the state is known at compile time.
template <int Round>
uint32_t Mix(uint32_t b, uint32_t c, uint32_t d) {
  if constexpr (Round == 0) {
    return (b & c) | (~b & d);
  } else if constexpr (Round == 1) {
    return (d & b) | (~d & c);
  } else if constexpr (Round == 2) {
    return b ^ c ^ d;
  } else {
    return c ^ (b | ~d);
  }
}

// Each round reads all 16 words once, in its own order: step 17, for example, takes word (5 * 17 +
// 1) % 16 = 6.
template <uint32_t I>
constexpr uint32_t WordIndex() {
  if constexpr (I < 16) {
    return I;
  } else if constexpr (I < 32) {
    return (5 * I + 1) % 16;
  } else if constexpr (I < 48) {
    return (3 * I + 5) % 16;
  } else {
    return (7 * I) % 16;
  }
}

template <uint32_t I>
void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, const uint32_t words[16]) {
  constexpr int kRound = static_cast<int>(I / 16);
  a = b + RotateLeft(a + Mix<kRound>(b, c, d) + kSine[I] + words[WordIndex<I>()], kShift[I]);
}

// Steps I to I + 3: each step's result is the next step's b, the others
// move along one place, so four steps bring the names back to their places.
template <uint32_t I>
void FourSteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t words[16]) {
  Step<I>(a, b, c, d, words);
  Step<I + 1>(d, a, b, c, words);
  Step<I + 2>(c, d, a, b, words);
  Step<I + 3>(b, c, d, a, words);
}

// The comma fold runs the groups strictly left to right, starting at steps 0, 4, 8 up to 60; the
// order matters because each group works on the state the previous one left.
template <uint32_t... Groups>
void AllSteps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, const uint32_t words[16],
              std::integer_sequence<uint32_t, Groups...>) {
  (FourSteps<Groups * 4>(a, b, c, d, words), ...);
}

void Transform(uint32_t state[4], const uint8_t block[64]) {
  uint32_t words[16];
  // Words are assembled byte by byte, lowest first, so the result depends on neither the machine's
  // byte order nor the block's alignment.
  for (size_t i = 0; i < 16; ++i) {
    words[i] = static_cast<uint32_t>(block[i * 4]) |
               (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  AllSteps(a, b, c, d, words, std::make_integer_sequence<uint32_t, 16>());
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

void Md5Init(Md5Context& context) {
  std::memset(&context, 0, sizeof(context));
  context.state[0] = 0x67452301;
  context.state[1] = 0xefcdab89;
  context.state[2] = 0x98badcfe;
  context.state[3] = 0x10325476;
}

// Works for input split at any point: after 70 bytes the count is 560 bits, so used is 70 & 63 = 6
// and new bytes go in behind those six.
void Md5Update(Md5Context& context, const uint8_t* bytes, uint32_t length) {
  uint32_t used = (context.bitCount[0] >> 3) & 63;
  const uint32_t bitsLow = context.bitCount[0] + (length << 3);
  // The count is 64 bits in two halves: a low half that wrapped has become smaller and carries
  // one, and length >> 29 adds the bits that length << 3 pushed out.
  if (bitsLow < context.bitCount[0]) ++context.bitCount[1];
  context.bitCount[0] = bitsLow;
  context.bitCount[1] += length >> 29;

  while (length > 0) {
    const uint32_t take = length < 64 - used ? length : 64 - used;
    std::memcpy(context.block + used, bytes, take);
    used += take;
    bytes += take;
    length -= take;
    if (used == 64) {
      Transform(context.state, context.block);
      used = 0;
    }
  }
}

const uint8_t* Md5Final(Md5Context& context) {
  if (context.finalized != 0) return context.digest;
  uint8_t lengthBytes[8];
  // The length is saved before padding, because Md5Update counts the padding bytes too.
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<uint8_t>(context.bitCount[0] >> (8 * i));
    lengthBytes[i + 4] = static_cast<uint8_t>(context.bitCount[1] >> (8 * i));
  }
  const uint32_t used = (context.bitCount[0] >> 3) & 63;
  // Pads by 1 to 64 bytes up to position 56 of a block, leaving room for the 8 length bytes: 3
  // used bytes take 53, while 60 take 60 and spill into another block.
  const uint32_t padding = used < 56 ? 56 - used : 120 - used;
  static const uint8_t kPadding[64] = {0x80};
  Md5Update(context, kPadding, padding);
  Md5Update(context, lengthBytes, 8);
  for (int i = 0; i < 16; ++i) {
    context.digest[i] = static_cast<uint8_t>(context.state[i / 4] >> (8 * (i % 4)));
  }
  context.finalized = 1;
  return context.digest;
}

// Returns a block of the shared runtime that the caller releases, or null without memory. With a
// length of 0 the bytes are never read, so they may be null.
char* Md5Hex(const uint8_t* bytes, uint32_t length) noexcept {
  auto* context = static_cast<Md5Context*>(ShrAllocate(sizeof(Md5Context)));
  if (context == nullptr) return nullptr;
  auto* hex = static_cast<char*>(ShrAllocate(33));
  if (hex == nullptr) {
    ShrRelease(context);
    return nullptr;
  }
  Md5Init(*context);
  if (length > 0) Md5Update(*context, bytes, length);
  const uint8_t* digest = Md5Final(*context);
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < 16; ++i) {
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 15];
  }
  hex[32] = 0;
  // The digest lies inside the context, so the context can go only once the digits are written.
  ShrRelease(context);
  return hex;
}

}  // namespace RESTClient
