// ResponseBody on its own: it never holds a block larger than the limit,
// takes the room an announced length needs, and refuses what would pass
// the limit without changing what it holds.
#include "httpclient/ResponseBodyBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace RESTClient::transport {
namespace {

using Append = ResponseBody::Append;

TEST(ResponseBody, NeverGrowsPastTheLimit) {
  // Limits just above, at and below the steps that doubling would take,
  // and pieces of uneven sizes.
  for (size_t limit : {size_t{1}, size_t{1000}, size_t{16384}, size_t{16385}, size_t{50000},
                       size_t{65535}, size_t{65537}, size_t{1} << 20, (size_t{1} << 20) + 7}) {
    for (size_t piece : {size_t{1}, size_t{1460}, size_t{16384}, size_t{40000}}) {
      ResponseBody body;
      const std::vector<uint8_t> bytes(piece, 0x5a);
      size_t held = 0;
      while (true) {
        const Append result = body.Add(bytes.data(), bytes.size(), limit);
        if (result == Append::kOverLimit) break;
        ASSERT_EQ(result, Append::kDone);
        held += piece;
        ASSERT_LE(body.capacity(), limit) << "limit " << limit << ", pieces of " << piece;
      }
      EXPECT_EQ(body.size(), held);
      EXPECT_GT(held + piece, limit);
      EXPECT_LE(body.capacity(), limit) << "limit " << limit << ", pieces of " << piece;
    }
  }
}

TEST(ResponseBody, KeepsTheBytesInOrder) {
  ResponseBody body;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    const std::string piece = std::to_string(i) + ",";
    ASSERT_EQ(body.Add(reinterpret_cast<const uint8_t*>(piece.data()), piece.size(), 1u << 20),
              Append::kDone);
    expected += piece;
  }
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(body.data()), body.size()), expected);
}

TEST(ResponseBody, AnAnnouncedLengthIsTheRoomTaken) {
  ResponseBody body;
  ASSERT_TRUE(body.Reserve(100000));
  EXPECT_EQ(body.capacity(), 100000u);
  const std::vector<uint8_t> bytes(25000, 1);
  for (int i = 0; i < 4; ++i)
    ASSERT_EQ(body.Add(bytes.data(), bytes.size(), 100000), Append::kDone);
  EXPECT_EQ(body.capacity(), 100000u) << "no growth while the announced length holds";
  EXPECT_EQ(body.Add(bytes.data(), 1, 100000), Append::kOverLimit);
  EXPECT_EQ(body.size(), 100000u);
}

TEST(ResponseBody, ClearKeepsASmallBlockAndGivesBackALargeOne) {
  ResponseBody body;
  const std::vector<uint8_t> bytes(1000, 2);
  ASSERT_EQ(body.Add(bytes.data(), bytes.size(), 1u << 30), Append::kDone);
  const size_t small = body.capacity();
  body.clear();
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(body.capacity(), small);
  ASSERT_TRUE(body.Reserve(10u << 20));
  body.clear();
  EXPECT_EQ(body.capacity(), 0u);
  EXPECT_EQ(body.size(), 0u);
}

}  // namespace
}  // namespace RESTClient::transport
