/*
 * Checks the allocator and the module policy of the shared runtime through its plain functions:
 * what a block guarantees, what the counters record, and how allocations and module checks are
 * made to fail on request. Counters and switches are shared by all the tests, so a test reads a
 * counter first and compares differences, and the fixture's TearDown sets the switches back. One
 * test drives WideString through the same switch to show how a refused block reaches the string's
 * user.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "restclient/SharedRuntime.h"
#include "restclient/WideString.h"

namespace RESTClient {
namespace {

class SharedRuntime : public ::testing::Test {
 protected:
  // The switches outlast the test that sets them, and a failed ASSERT leaves a test early;
  // resetting them here keeps the next test's allocations from failing.
  void TearDown() override {
    ShrFailNthAllocation(0);
    ShrFailAllAllocations(0);
    ShrAllowAllModules();
  }
};

TEST_F(SharedRuntime, CountsLiveBlocksAndBytes) {
  const uint64_t blocks = ShrLiveBlocks();
  const uint64_t bytes = ShrLiveBytes();
  void* a = ShrAllocate(10);
  // A request for 0 bytes still yields a block of its own: it adds 1 to the block count and 0 to
  // the byte count, and has to be released.
  void* b = ShrAllocate(0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  std::memset(a, 0xAB, 10);
  EXPECT_EQ(ShrLiveBlocks(), blocks + 2);
  EXPECT_EQ(ShrLiveBytes(), bytes + 10);
  ShrRelease(a);
  ShrRelease(b);
  ShrRelease(nullptr);
  EXPECT_EQ(ShrLiveBlocks(), blocks);
  EXPECT_EQ(ShrLiveBytes(), bytes);
}

TEST_F(SharedRuntime, BlocksAreAlignedForAnyType) {
  for (uint32_t size : {1u, 3u, 17u, 100u}) {
    void* block = ShrAllocate(size);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    ShrRelease(block);
  }
}

// Blocks from 4 MiB up get the huge-page hint; the ones around that size
// must still hold every byte, be counted exactly and be released whole.
TEST_F(SharedRuntime, LargeBlocksHoldEveryByte) {
  const uint64_t bytes = ShrLiveBytes();
  for (uint32_t size : {(4u << 20) - 1, 4u << 20, (9u << 20) + 13}) {
    auto* block = static_cast<uint8_t*>(ShrAllocate(size));
    ASSERT_NE(block, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u) << size;
    EXPECT_EQ(ShrLiveBytes(), bytes + size);
    // i * 7 alone repeats every 256 bytes; adding i >> 12 sets neighbouring 4096-byte stretches
    // apart, so offset 0 holds 0 and offset 4096 holds 1.
    for (uint32_t i = 0; i < size; ++i) block[i] = static_cast<uint8_t>(i * 7 + (i >> 12));
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < size; ++i) {
      if (block[i] != static_cast<uint8_t>(i * 7 + (i >> 12))) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << size;
    ShrRelease(block);
    EXPECT_EQ(ShrLiveBytes(), bytes);
  }
}

#ifdef __linux__
// The VmFlags of the mapping that holds `address` (/proc/self/smaps).
std::string MappingFlags(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto where = reinterpret_cast<uintptr_t>(address);
  bool inside = false;
  for (std::string line; std::getline(maps, line);) {
    uintptr_t start = 0;
    uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping starts with a line such as "7f10-7f20 rw-p", its end exclusive; the detail lines
    // below it fail this parse and belong to the last range read.
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= where && where < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

TEST_F(SharedRuntime, LargeBlocksAskForHugePages) {
  void* small = ShrAllocate(1u << 20);
  void* large = ShrAllocate(8u << 20);
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(MappingFlags(large).find(" hg"), std::string::npos) << MappingFlags(large);
  EXPECT_EQ(MappingFlags(small).find(" hg"), std::string::npos) << MappingFlags(small);
  ShrRelease(small);
  ShrRelease(large);
}
#endif

TEST_F(SharedRuntime, FailsTheNthAllocationOnly) {
  // The count starts at this call and the failure happens once: the third request gets null, the
  // fourth a block again.
  ShrFailNthAllocation(3);
  void* first = ShrAllocate(1);
  void* second = ShrAllocate(1);
  void* third = ShrAllocate(1);
  void* fourth = ShrAllocate(1);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);
  for (void* block : {first, second, fourth}) ShrRelease(block);

  ShrFailNthAllocation(2);
  ShrFailNthAllocation(0);  // cancelled
  void* block = ShrAllocate(1);
  void* next = ShrAllocate(1);
  EXPECT_NE(block, nullptr);
  EXPECT_NE(next, nullptr);
  ShrRelease(block);
  ShrRelease(next);
}

TEST_F(SharedRuntime, FailsAllWhileAsked) {
  const uint64_t attempts = ShrAllocationCount();
  ShrFailAllAllocations(1);
  EXPECT_EQ(ShrAllocate(8), nullptr);
  EXPECT_EQ(ShrAllocate(8), nullptr);
  // Refused requests count as attempts too.
  EXPECT_EQ(ShrAllocationCount(), attempts + 2);
  ShrFailAllAllocations(0);
  void* block = ShrAllocate(8);
  EXPECT_NE(block, nullptr);
  ShrRelease(block);
}

TEST_F(SharedRuntime, WideStringThrowsWhenNoBlockIsLeft) {
  WideString text(u"short");
  const std::u16string longer(100, u'x');
  ShrFailAllAllocations(1);
  EXPECT_THROW(text.assign(longer), std::bad_alloc);
  ShrFailAllAllocations(0);
  EXPECT_EQ(text, u"short");
  text.assign(longer);
  EXPECT_EQ(text.size(), 100u);
}

TEST_F(SharedRuntime, ModuleCheckPolicy) {
  const uint64_t asked = ShrModuleCheckCount();
  EXPECT_NE(ShrModuleCheck(u"tqhttpclient190.dll"), 0);
  ShrRefuseModule(u"TqHttpClient190.DLL");
  EXPECT_EQ(ShrModuleCheck(u"tqhttpclient190.dll"), 0);
  EXPECT_EQ(ShrModuleCheck(u"TQHTTPCLIENT190.DLL"), 0);
  EXPECT_NE(ShrModuleCheck(u"tqoauth190.dll"), 0);
  EXPECT_EQ(ShrModuleCheck(nullptr), 0);
  ShrAllowAllModules();
  EXPECT_NE(ShrModuleCheck(u"tqhttpclient190.dll"), 0);
  // One check before the refusal, four during it (the null name included) and one after it make
  // six.
  EXPECT_EQ(ShrModuleCheckCount(), asked + 6);
}

}  // namespace
}  // namespace RESTClient
