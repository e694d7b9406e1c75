// The peak measure of the memory tests: it must see what an operation held
// at its most, even when the operation gave it back before the reading, and
// count from its start rather than from nothing.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "support/PeakMemory.h"

namespace RESTClient::test {
namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(PeakMeasure, SeesABlockHeldAndGivenBack) {
  constexpr size_t kBlock = 64 * kMiB;
  const PeakMeasure measure;
  ASSERT_TRUE(measure.available());
  {
    std::vector<char> block(kBlock, 1);  // every page written, so resident
    volatile char last = block.back();
    EXPECT_EQ(last, 1);
  }
  EXPECT_TRUE(measure.exact()) << "the block set a new peak of this process";
  EXPECT_GE(measure.growth(), kBlock * 3 / 4);
  EXPECT_LT(measure.growth(), kBlock + 16 * kMiB) << "counted from nothing, not from the start";
}

}  // namespace
}  // namespace RESTClient::test
