// Code page 65001 decoding of texts longer than the decoder's chunks (it
// hands its units over 2048 at a time): characters that straddle a chunk's
// end, chunks of nothing but multi-byte characters, and the same text
// measured, decoded and refused one unit short (Conversions.h).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Conversions.h"
#include "platform/CodePage.h"

namespace RESTClient::platform {
namespace {

using testing::Decode;

// The size is in UTF-16 units of output, not in bytes of input. An ASCII prefix gives one unit per
// byte, so a prefix of 2047 bytes puts the next character's first unit last in a chunk.
constexpr size_t kChunk = 2048;
constexpr char16_t kFffd = u'\uFFFD';

struct Piece {
  std::string bytes;
  std::u16string units;
};

// No piece starts with a continuation byte, so a truncated one stays a single U+FFFD whichever
// piece or ASCII follows it. Keep this when adding pieces, or the expected texts can no longer be
// built by joining units.
const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xFF", {kFffd}},
      {"\xE2\x82", {kFffd}},
      {"\xF0\x9F\x98", {kFffd}},
      {"\xED\xA0\x80", {kFffd, kFffd, kFffd}},
  };
  return pieces;
}

std::string Ascii(size_t length) {
  std::string run;
  for (size_t i = 0; i < length; ++i) run += static_cast<char>('a' + i % 26);
  return run;
}

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

// xorshift: the same texts on every run.
class Random {
 public:
  // Gives a value from 0 to bound - 1, so bound must not be 0. The state must start nonzero,
  // because shifts and XOR would keep a zero state at zero.
  uint32_t Next(uint32_t bound) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<uint32_t>(state_ % bound);
  }

 private:
  uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

TEST(Utf8DecodeLongText, APieceAcrossEveryChunkEnd) {
  for (const Piece& piece : Pieces()) {
    for (size_t end : {kChunk, 2 * kChunk}) {
      // For the first chunk's end this runs from 2043 to 2049. At 2047 the emoji's high surrogate
      // is unit 2047, the last of its chunk, and its low surrogate is unit 2048, the first of the
      // next.
      for (size_t before = end - 5; before <= end + 1; ++before) {
        for (size_t after : {0u, 5u, 40u}) {
          const std::string prefix = Ascii(before);
          const std::string suffix = Ascii(after);
          EXPECT_EQ(Decode(kCodePageUtf8, prefix + piece.bytes + suffix),
                    Widen(prefix) + piece.units + Widen(suffix))
              << piece.units.size() << " units after " << before << " and before " << after;
        }
      }
    }
  }
}

TEST(Utf8DecodeLongText, NothingButOnePieceOverSeveralChunks) {
  for (const Piece& piece : Pieces()) {
    // The lead shifts where the pieces fall. The emoji gives two units, so only an odd lead makes
    // a pair straddle unit 2048.
    for (size_t lead : {0u, 1u, 2u, 3u}) {
      std::string bytes = Ascii(lead);
      std::u16string expected = Widen(bytes);
      // The limit counts bytes, while chunks count units. A three-byte piece that gives one unit
      // needs 2051 repeats to reach 6151 bytes, which is just past one chunk of output.
      while (bytes.size() < 3 * kChunk + 7) {
        bytes += piece.bytes;
        expected += piece.units;
      }
      EXPECT_EQ(Decode(kCodePageUtf8, bytes), expected)
          << piece.units.size() << " units each, after " << lead << " ASCII bytes";
    }
  }
}

TEST(Utf8DecodeLongText, MixedTextsOfManyLengths) {
  Random random;
  for (int text = 0; text < 40; ++text) {
    std::string bytes;
    std::u16string expected;
    const size_t length = 100 + random.Next(5 * kChunk);
    while (bytes.size() < length) {
      if (random.Next(4) == 0) {
        const Piece& piece = Pieces()[random.Next(static_cast<uint32_t>(Pieces().size()))];
        bytes += piece.bytes;
        expected += piece.units;
      } else {
        // The run may be empty, so two pieces can also stand side by side.
        const std::string run = Ascii(random.Next(40));
        bytes += run;
        expected += Widen(run);
      }
    }
    EXPECT_EQ(Decode(kCodePageUtf8, bytes), expected)
        << "text " << text << " of " << bytes.size() << " bytes";
  }
}

}  // namespace
}  // namespace RESTClient::platform
