#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "module/ZeroedBlock.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {

class ZeroedBlock : public ::testing::Test {
 protected:
  void TearDown() override {
    ShrFailNthAllocation(0);
    ShrFailAllAllocations(0);
  }
};

#ifndef _WIN32
// With the project's own runtime library the module finds its zero-filling
// allocation; only a host's runtime without it makes the module zero blocks.
TEST_F(ZeroedBlock, TheRuntimeLibraryZeroesBlocksItself) {
  EXPECT_NE(RuntimeZeroedAllocator(), nullptr);
}
#endif

// Zero even where the heap hands back memory that was just written, small
// and large (huge-page hinted); counted and failed like every other block.
TEST_F(ZeroedBlock, IsZeroOnReusedMemory) {
  const uint64_t bytes = ShrLiveBytes();
  for (uint32_t size : {24u, 5000u, 12u << 20}) {
    void* dirty = ShrAllocate(size);
    ASSERT_NE(dirty, nullptr) << size;
    std::memset(dirty, 0xA5, size);
    ShrRelease(dirty);
    auto* block = static_cast<uint8_t*>(AllocateZeroedBlock(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(ShrLiveBytes(), bytes + size);
    uint32_t nonzero = 0;
    for (uint32_t i = 0; i < size; ++i) nonzero += block[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonzero, 0u) << size;
    ShrRelease(block);
  }
  EXPECT_EQ(ShrLiveBytes(), bytes);
  const uint64_t attempts = ShrAllocationCount();
  ShrFailAllAllocations(1);
  EXPECT_EQ(AllocateZeroedBlock(8), nullptr);
  ShrFailAllAllocations(0);
  ShrFailNthAllocation(1);
  EXPECT_EQ(AllocateZeroedBlock(8), nullptr);
  EXPECT_EQ(ShrAllocationCount(), attempts + 2);
}

}  // namespace
}  // namespace RESTClient
