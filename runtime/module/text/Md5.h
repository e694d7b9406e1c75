// MD5 (RFC 1321), for the token cache's fixed-size keys. Not for security.
#pragma once

#include <cstdint>

namespace RESTClient {

// One digest's state; lives in a block of the shared runtime (Md5Hex).
struct Md5Context {
  uint8_t finalized;     // 0 until the digest is taken
  uint32_t state[4];     // the chaining state A, B, C, D
  uint32_t bitCount[2];  // message length in bits, low word first
  uint8_t block[64];     // input not yet processed
  uint8_t digest[16];
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const uint8_t* bytes, uint32_t length);
// Pads, processes the rest and fills `digest`; taking it again gives the same.
const uint8_t* Md5Final(Md5Context& context);

// The digest of the bytes as 32 lower-case hexadecimal digits and a NUL, in
// a block of the shared runtime that the caller releases; null without memory.
char* Md5Hex(const uint8_t* bytes, uint32_t length) noexcept;

}  // namespace RESTClient
