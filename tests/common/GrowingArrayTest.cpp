#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "memory/ChunkedArray.h"
#include "memory/GrowingArray.h"
#include "memory/MemoryAdvice.h"

namespace RESTClient::memory {
namespace {

std::u16string Contents(const GrowingArray<char16_t>& array) {
  return std::u16string(array.data(), array.size());
}

// Appending a part of the array to itself, past small blocks (realloc) and
// past the size of large ones (a fresh block, then a copy): the part must
// be read where the items are after the array has moved.
TEST(GrowingArray, AppendsPartsOfItselfWhileItMoves) {
  GrowingArray<char16_t> array;
  std::u16string expected;
  const std::u16string seed = u"abcdefghij";
  array.append(seed.data(), seed.size());
  expected += seed;
  uint32_t step = 0;
  while (array.size() * sizeof(char16_t) < 2 * kLargeBlock) {
    const size_t start = (step * 7) % array.size();
    const size_t count = array.size() - start;
    array.append_terminated(array.data() + start, count, u'|');
    expected.append(expected, start, count).push_back(u'|');
    ++step;
  }
  EXPECT_EQ(Contents(array), expected);
}

TEST(GrowingArray, PushesTruncatesMovesAndSwaps) {
  GrowingArray<uint32_t> array;
  for (uint32_t value = 0; value < 100000; ++value) array.push_back(value);
  array.truncate(10);
  array.pop_back();
  ASSERT_EQ(array.size(), 9u);
  EXPECT_EQ(array.back(), 8u);
  GrowingArray<uint32_t> moved(std::move(array));
  EXPECT_TRUE(array.empty());
  GrowingArray<uint32_t> other;
  other.push_back(42);
  moved.swap(other);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], 42u);
  uint32_t sum = 0;
  for (const uint32_t value : other) sum += value;
  EXPECT_EQ(sum, 36u);  // 0 + 1 + ... + 8
}

// Chunks of 16: pushes across chunks, truncations to inside the first,
// inside a later one and to a chunk's end, then pushes again.
TEST(ChunkedArray, KeepsItsItemsAcrossChunksAndTruncations) {
  ChunkedArray<uint32_t, 4> array;
  uint32_t next = 0;
  for (const size_t count : {size_t{70}, size_t{5}, size_t{50}, size_t{32}, size_t{0}}) {
    while (array.size() < 100) array.push_back(next++);
    array.truncate(count);
    ASSERT_EQ(array.size(), count);
    // Each item is still the one pushed at its index this round or before.
    for (size_t index = 1; index < count; ++index) ASSERT_LT(array[index - 1], array[index]);
  }
  for (uint32_t value = 0; value < 40; ++value) array.push_back(value);
  for (uint32_t value = 0; value < 40; ++value) ASSERT_EQ(array[value], value);
  array.pop_back();
  EXPECT_EQ(array.back(), 38u);
}

}  // namespace
}  // namespace RESTClient::memory
