// The response limit against bodies without end: the send fails with
// kTransportTooLarge, and the memory it took on the way stays near the
// limit (the body's block never grows past it), whether the length is
// announced, chunked or until the connection closes.
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "TransportFixture.h"
#include "support/HostileServer.h"
#include "support/PeakGrowth.h"

namespace RESTClient::test {
namespace {

class ResponseLimitTest : public TransportTest {
 protected:
  int32_t GetFrom(const HostileServer& peer, std::string_view path) {
    return client->SendNoBody(u"GET", Widen(peer.url(path)).c_str());
  }

  HostileServer hostile;
};

const std::string kUntilClose = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n";
const std::string kChunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

TEST_F(ResponseLimitTest, ASmallLimitStopsEveryKindOfEndlessBody) {
  ASSERT_EQ(client->SetResponseLimit(5000), 1);
  ASSERT_EQ(client->SetOptionB(30), 1);  // a bound for a transport that would never stop
  const AnswerScript answers[] = {
      AnswerScript().write(kUntilClose).endless("0123456789"),
      AnswerScript().write(kChunked).endless("a\r\n0123456789\r\n"),
      AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 5001\r\n\r\n").endless("x"),
      AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n").endless("x"),
  };
  for (const AnswerScript& answer : answers) {
    hostile.enqueue(answer);
    EXPECT_EQ(GetFrom(hostile, "/endless"), kTransportTooLarge);
    EXPECT_EQ(client->GetStatusCode(), 0);
    EXPECT_EQ(ResponseBody(), "");
  }
  // A body of exactly the limit, announced, is read whole.
  hostile.enqueue(AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" +
                                       std::string(5000, 'y')));
  ASSERT_EQ(GetFrom(hostile, "/exact"), 1);
  EXPECT_EQ(ResponseBody(), std::string(5000, 'y'));
}

// Limits from 33 to 64 MiB, about 1.12 apart: whatever sizes the body's
// pieces come in, one limit lies just above a step that a doubling buffer
// takes, where such a buffer would hold nearly twice the limit.
TEST_F(ResponseLimitTest, PeakMemoryStaysNearTheLimit) {
  ASSERT_EQ(client->SetOptionB(60), 1);
  for (size_t mib : {33u, 37u, 41u, 46u, 51u, 57u, 64u}) {
    SCOPED_TRACE(::testing::Message() << "limit " << mib << " MiB");
    const size_t limit = mib * kMiB;
    ASSERT_EQ(client->SetResponseLimit(static_cast<uint32_t>(limit)), 1);
    hostile.enqueue(AnswerScript().write(kUntilClose).endless(std::string(4096, 'z')));
    int32_t result = 0;
    const size_t growth = PeakGrowthDuring([&] { result = GetFrom(hostile, "/endless"); });
    EXPECT_EQ(result, kTransportTooLarge);
    ExpectPeakWithin(growth, limit + limit / 8 + 8 * kMiB);
  }
}

TEST_F(ResponseLimitTest, AnAnnouncedLengthPastTheLimitIsRefusedBeforeTheBody) {
  ASSERT_EQ(client->SetResponseLimit(64 * kMiB), 1);
  ASSERT_EQ(client->SetOptionB(60), 1);
  hostile.enqueue(
      AnswerScript()
          .write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(65 * kMiB) + "\r\n\r\n")
          .endless(std::string(4096, 'z')));
  int32_t result = 0;
  const size_t growth = PeakGrowthDuring([&] { result = GetFrom(hostile, "/announced"); });
  EXPECT_EQ(result, kTransportTooLarge);
  ExpectPeakWithin(growth, 8 * kMiB);
}

// The room an announced length takes is given back when the body ends
// early, and does not stay held until the next response.
TEST_F(ResponseLimitTest, ABodyCutShortKeepsNoRoomForItsAnnouncedLength) {
  ASSERT_EQ(client->SetOptionB(60), 1);
#if defined(__GLIBC__)
  // Blocks this large are mapped apart from the heap: their bytes are
  // hblkhd, whether their pages were touched or not.
  const size_t mappedBefore = mallinfo2().hblkhd;
#endif
  hostile.enqueue(
      AnswerScript()
          .write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(64 * kMiB) + "\r\n\r\nhalf")
          .close());
  EXPECT_EQ(GetFrom(hostile, "/cut"), kTransportConnectionLost);
  EXPECT_EQ(ResponseBody(), "");
#if defined(__GLIBC__)
  if (kPeakBoundsApply) {
    EXPECT_LT(mallinfo2().hblkhd, mappedBefore + kMiB);
  }
#endif
}

}  // namespace
}  // namespace RESTClient::test
