/*
 * Makes a token by writing random bytes as base64url, six bits to a character.
 */
#include "RandomToken.h"

#include <cstdint>

#include "RandomBytes.h"

namespace RESTClient::sampleserver {

namespace {

constexpr size_t kTokenBytes = 32;

}  // namespace

std::string RandomToken() {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  uint8_t bytes[kTokenBytes];
  FillRandom(bytes, kTokenBytes);
  std::string token;
  uint32_t bits = 0;
  int held = 0;
  for (uint8_t byte : bytes) {
    // At most 4 bits wait between bytes, so whatever is shifted out at the top was already
    // written.
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      token += kAlphabet[(bits >> held) & 0x3F];
    }
  }
  // 256 bits fill 42 characters with 252; the last 4, shifted left by 2, make the 43rd.
  if (held > 0) token += kAlphabet[(bits << (6 - held)) & 0x3F];
  return token;
}

}  // namespace RESTClient::sampleserver
