// The ASCII step of the UTF-8 decoders: the vector path (where the build has
// one) and the portable one give the same mask and units for every position
// of the first byte that is not ASCII.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "text/Utf8AsciiBlock.h"

namespace RESTClient::text::utf8 {
namespace {

using Block = std::array<uint8_t, kAsciiBlockBytes>;

Block AsciiBlock() {
  Block block;
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(0x20 + i * 5);
  return block;
}

BlockMask ExpectedMask(const Block& block) {
  BlockMask mask = 0;
  for (size_t i = 0; i < block.size(); ++i) {
    if (block[i] >= 0x80) mask |= BlockMask{1} << i;
  }
  return mask;
}

void ExpectBothPathsAgree(const Block& block) {
  const BlockMask expected = ExpectedMask(block);
  EXPECT_EQ(ScanBlock(block.data()), expected);
  EXPECT_EQ(portable::ScanBlock(block.data()), expected);
  std::array<char16_t, kAsciiBlockBytes> units{};
  std::array<char16_t, kAsciiBlockBytes> portableUnits{};
  EXPECT_EQ(WidenBlock(block.data(), units.data()), expected);
  EXPECT_EQ(portable::WidenBlock(block.data(), portableUnits.data()), expected);
  for (size_t i = 0; i < block.size(); ++i) {
    EXPECT_EQ(units[i], block[i]) << i;
    EXPECT_EQ(portableUnits[i], block[i]) << i;
  }
}

TEST(Utf8AsciiBlock, AllAscii) {
  const Block block = AsciiBlock();
  ExpectBothPathsAgree(block);
  EXPECT_EQ(ScanBlock(block.data()), 0u);
}

TEST(Utf8AsciiBlock, FirstNonAsciiByteAtEveryPosition) {
  for (size_t position = 0; position < kAsciiBlockBytes; ++position) {
    for (uint8_t high : {uint8_t{0x80}, uint8_t{0xC3}, uint8_t{0xFF}}) {
      Block block = AsciiBlock();
      block[position] = high;
      SCOPED_TRACE(testing::Message() << "byte " << int{high} << " at " << position);
      ExpectBothPathsAgree(block);
      EXPECT_EQ(AsciiBefore(ScanBlock(block.data())), position);
      // What comes after the first one does not change where the run ends.
      for (size_t later = position + 1; later < kAsciiBlockBytes; ++later) block[later] = 0xA9;
      ExpectBothPathsAgree(block);
      EXPECT_EQ(AsciiBefore(ScanBlock(block.data())), position);
    }
  }
}

TEST(Utf8AsciiBlock, AsciiBeforeEveryMask) {
  for (uint32_t mask = 1; mask < (1u << kAsciiBlockBytes); ++mask) {
    size_t expected = 0;
    while ((mask & (1u << expected)) == 0) ++expected;
    ASSERT_EQ(AsciiBefore(mask), expected) << mask;
  }
}

}  // namespace
}  // namespace RESTClient::text::utf8
