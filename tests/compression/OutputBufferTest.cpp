// The output block by itself: it keeps its bytes on the heap and in a
// reservation alike, moves between the two when it crosses the heap's
// size, stays on the heap when its limit cannot be reserved, and where it
// is reserved (Windows) never moves once there, so that growing it never
// holds an old and a new block at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compression/OutputBuffer.h"
#include "support/GzipMaker.h"
#include "support/PeakGrowth.h"

namespace RESTClient::test {
namespace {

using compression::OutputBuffer;

constexpr size_t kKiB = size_t{1} << 10;
constexpr size_t kHeapSize = OutputBuffer::kLargestHeapBlock;
// The guard on the largest decoded body of a gzip of 1 GB of zeros.
constexpr size_t kGuardOfABomb = 97'000'000;

// Whether a block past the heap's size lives in address space reserved for
// its limit (where the heap moves large blocks to grow them).
#ifdef _WIN32
constexpr bool kReservesTheLimit = true;
#else
constexpr bool kReservesTheLimit = false;
#endif

std::string_view Held(const OutputBuffer& buffer) {
  return {reinterpret_cast<const char*>(buffer.Data()), buffer.Size()};
}

struct GrowthCase {
  const char* name;
  size_t limit;
  size_t firstRoom;  // asked for before any byte, as an inflater sizes its guess
  size_t piece;      // then room for each piece written
  size_t total;      // bytes written
  bool reservable;   // whether any system that reserves can reserve the limit
};

std::vector<GrowthCase> GrowthCases() {
  return {
      {"a small body stays on the heap", 64 * kMiB, 64 * kKiB, 16 * kKiB, 300 * kKiB, true},
      {"the limit is the heap's size", kHeapSize, 64 * kKiB, 64 * kKiB, kHeapSize, true},
      {"a byte past the heap's size", kHeapSize + 1, 64 * kKiB, 64 * kKiB, kHeapSize + 1, true},
      {"outgrows the heap with bytes held", kGuardOfABomb, 64 * kKiB, 100 * kKiB, 6 * kMiB, true},
      {"first room past the heap's size", kGuardOfABomb, 4 * kMiB, kMiB, 9 * kMiB, true},
      {"a small body in a large first room", kGuardOfABomb, 4 * kMiB, 16 * kKiB, 100'000, true},
      {"a limit past what 32 bits reserve", size_t{3} << 30, 64 * kKiB, 512 * kKiB, 4 * kMiB,
       false},
      {"the largest limit a host sets", UINT32_MAX, 2 * kMiB, 512 * kKiB, 4 * kMiB, false},
  };
}

// Each case writes its bytes as an inflater does (room, then bytes), then
// shrinks the block and releases it. Where the limit is reserved, the block
// never moves once it is past the heap's size.
TEST(OutputBufferTest, KeepsItsBytesWhereverItLives) {
  for (const GrowthCase& growth : GrowthCases()) {
    SCOPED_TRACE(growth.name);
    const std::string bytes = NoiseBytes(growth.total, growth.total);
    OutputBuffer buffer;
    buffer.Reset(growth.limit);
    ASSERT_TRUE(buffer.ReserveRoom(growth.firstRoom));
    const uint8_t* reservedAt = nullptr;
    size_t moves = 0;
    while (buffer.Size() < bytes.size()) {
      const size_t piece = std::min(growth.piece, bytes.size() - buffer.Size());
      ASSERT_TRUE(buffer.ReserveRoom(piece)) << "at " << buffer.Size();
      ASSERT_GE(buffer.Room(), piece);
      ASSERT_LE(buffer.Capacity(), growth.limit);
      if (buffer.Capacity() > kHeapSize) {
        if (reservedAt != nullptr && reservedAt != buffer.Data()) ++moves;
        reservedAt = buffer.Data();
      }
      std::memcpy(buffer.End(), bytes.data() + buffer.Size(), piece);
      buffer.Commit(piece);
    }
    EXPECT_TRUE(Held(buffer) == bytes);
    if (kReservesTheLimit && growth.reservable) {
      EXPECT_EQ(moves, 0u) << "the block moved past the heap's size";
    }

    buffer.ShrinkToFit();
    EXPECT_EQ(buffer.Size(), bytes.size());
    EXPECT_LT(buffer.Capacity() - buffer.Size(), 64 * kKiB);
    EXPECT_TRUE(Held(buffer) == bytes);

    buffer.Release();
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_NE(buffer.Data(), nullptr);
  }
}

// Room past the limit is refused, before and after bytes are held, and the
// bytes stay as they were; up to the limit it is given.
TEST(OutputBufferTest, RefusesRoomPastTheLimitAndKeepsItsBytes) {
  const size_t limits[] = {64 * kKiB, 8 * kMiB};
  for (const size_t limit : limits) {
    SCOPED_TRACE(limit);
    OutputBuffer buffer;
    buffer.Reset(limit);
    EXPECT_FALSE(buffer.ReserveRoom(limit + 1));
    EXPECT_FALSE(buffer.ReserveRoom(SIZE_MAX));
    const std::string bytes = NoiseBytes(limit / 2, 7);
    ASSERT_TRUE(buffer.ReserveRoom(bytes.size()));
    std::memcpy(buffer.End(), bytes.data(), bytes.size());
    buffer.Commit(bytes.size());
    EXPECT_FALSE(buffer.ReserveRoom(limit - bytes.size() + 1));
    EXPECT_FALSE(buffer.ReserveRoom(SIZE_MAX));
    EXPECT_TRUE(Held(buffer) == bytes);
    EXPECT_TRUE(buffer.ReserveRoom(limit - bytes.size()));
    EXPECT_EQ(buffer.Capacity(), limit);
    EXPECT_TRUE(Held(buffer) == bytes);
  }
}

// Nothing decoded into room past the heap's size: the block goes, and the
// data pointer is still not null. Reset drops what is held, whatever it is.
TEST(OutputBufferTest, AnEmptyBodyHoldsNoBlock) {
  OutputBuffer buffer;
  EXPECT_NE(buffer.Data(), nullptr);
  buffer.Reset(kGuardOfABomb);
  ASSERT_TRUE(buffer.ReserveRoom(4 * kMiB));
  buffer.ShrinkToFit();
  EXPECT_EQ(buffer.Size(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_NE(buffer.Data(), nullptr);

  ASSERT_TRUE(buffer.ReserveRoom(4 * kMiB));
  buffer.Commit(kMiB);
  buffer.Reset(kGuardOfABomb);
  EXPECT_EQ(buffer.Size(), 0u);
  EXPECT_EQ(buffer.Capacity(), 0u);
  EXPECT_TRUE(buffer.ReserveRoom(2 * kMiB));
}

// Growing in the small steps of a streaming inflater, every byte of the
// capacity written, adds no more memory than the block itself: a block
// that moved to grow would hold the old and the new one at once.
TEST(OutputBufferTest, GrowingHoldsOneBlockAtATime) {
  constexpr size_t kTotal = 64 * kMiB;
  constexpr size_t kAllowance = 2 * kMiB;  // the copy out of the heap, allocator slack
  OutputBuffer buffer;
  buffer.Reset(kGuardOfABomb);
  const size_t growth = PeakGrowthDuring([&] {
    while (buffer.Size() < kTotal && buffer.ReserveRoom(64 * kKiB)) {
      std::memset(buffer.End(), 0x5A, buffer.Room());
      buffer.Commit(buffer.Room());
    }
  });
  ASSERT_GE(buffer.Size(), kTotal);
  ExpectPeakWithin(growth, buffer.Capacity() + kAllowance);
}

}  // namespace
}  // namespace RESTClient::test
