/*
 * Checks Md5Hex against published digests, then the piecewise Md5Init, Md5Update and Md5Final
 * against Md5Hex, and lastly a failed allocation. The piecewise test takes its expected digest
 * from Md5Hex, so its result means something only while the reference vectors pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "module/text/Md5.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {

// The returned text is a block of the shared heap, so it is copied and then given back with
// ShrRelease.
std::string Hex(const std::string& message) {
  char* hex = Md5Hex(reinterpret_cast<const uint8_t*>(message.data()),
                     static_cast<uint32_t>(message.size()));
  EXPECT_NE(hex, nullptr);
  std::string result(hex);
  ShrRelease(hex);
  return result;
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, ReferenceVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [message, digest] : cases) EXPECT_EQ(Hex(message), digest) << message;
}

// Pieces that straddle the 64-byte blocks give the digest of the whole.
TEST(Md5, PiecesAcrossBlockBoundaries) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>('a' + i % 26);
  // The first piece leaves a different amount waiting in the 64-byte block: 63 is one short of
  // full, 64 and 128 leave nothing, 65 leaves one byte, and 299 leaves 43 with one more to come.
  for (uint32_t split : {1u, 55u, 56u, 63u, 64u, 65u, 128u, 299u}) {
    Md5Context context;
    Md5Init(context);
    const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
    Md5Update(context, bytes, split);
    Md5Update(context, bytes + split, static_cast<uint32_t>(message.size()) - split);
    const uint8_t* digest = Md5Final(context);
    std::string hex;
    for (int i = 0; i < 16; ++i) {
      static const char kDigits[] = "0123456789abcdef";
      hex += kDigits[digest[i] >> 4];
      hex += kDigits[digest[i] & 15];
    }
    EXPECT_EQ(hex, Hex(message)) << split;
    // This compares addresses: the second call must return the same storage.
    EXPECT_EQ(Md5Final(context), digest) << "a second final gives the same digest";
    EXPECT_EQ(context.finalized, 1);
  }
}

TEST(Md5, NoMemoryGivesNull) {
  ShrFailAllAllocations(1);
  EXPECT_EQ(Md5Hex(reinterpret_cast<const uint8_t*>("a"), 1), nullptr);
  // Switched off again, or allocations in later tests would fail too.
  ShrFailAllAllocations(0);
}

}  // namespace
}  // namespace RESTClient
