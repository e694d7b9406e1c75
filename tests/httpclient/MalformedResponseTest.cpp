// Answers that break HTTP or the head limits: each has its own failure
// value, leaves no response behind, and the same object's next request (on
// a kept connection where the server allows) gets its own answer. Answers
// that only bend HTTP (odd trailers, blanks, a bare CR) are read as what
// they are.
#include <string>

#include "TransportFixture.h"

namespace RESTClient::test {
namespace {

using namespace std::string_literals;

std::string Repeated(std::string_view piece, size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

struct Refused {
  const char* name;
  std::string answer;
  int32_t expected;
  int32_t onWinHttp = kAsWithLibcurl;  // 1: WinHTTP reads it as a response
  // What the next request on the connection answers where the transport is
  // WinHTTP: 1, unless WinHTTP left bytes of this answer there.
  int32_t nextOnWinHttp = 1;

  int32_t Expected() const { return ExpectedHere(expected, onWinHttp); }
};

std::ostream& operator<<(std::ostream& out, const Refused& row) {
  return out << row.name;
}

const Refused kRefused[] = {
    // The first header line continues nothing. On a reused easy handle,
    // libcurl 7.88 reads freed memory here (the second request of a client).
    {"LeadingFoldedHeader", "HTTP/1.1 200 OK\r\n X-Folded: c\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"LeadingFoldedHeaderAfterAnInterimAnswer",
     "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
     "HTTP/1.1 200 OK\r\n X-Folded: c\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    // Statuses outside 100 to 999, or no three digits at all.
    {"NegativeStatus", "HTTP/2 -10\r\nContent-Length: 2\r\n\r\nok", kTransportMalformedResponse},
    {"StatusPast32Bits", "HTTP/2 4294967286\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"VersionPast32Bits", "HTTP/2258663541 52\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"TwoDigitStatus", "HTTP/1.1 52 Low\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"StatusBelow100", "HTTP/1.1 099 Low\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"FourDigitStatus", "HTTP/1.1 1000 High\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"StatusRunsIntoTheReason", "HTTP/1.1 200OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"LettersForDigits", "HTTP/1.1 2OO OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"NoStatus", "HTTP/1.1\r\nContent-Length: 2\r\n\r\nok", kTransportMalformedResponse},
    // No status line: HTTP/0.9, or not HTTP.
    {"Http09Answer", "just text\r\n", kTransportMalformedResponse},
    {"OtherProtocol", "HTTQ/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportMalformedResponse},
    {"NulInTheHead", "HTTP/1.1 200 OK\r\nX-Nul: a\0b\r\nContent-Length: 2\r\n\r\nok"s,
     kTransportMalformedResponse},
    // Chunks that are none.
    // Wine's WinHTTP fails the read of a chunk size that is none with an
    // error of its own (ERROR_INSUFFICIENT_BUFFER).
    {"ChunkSizeNotHex", kChunkedHead + "zz\r\nab\r\n0\r\n\r\n", kTransportMalformedResponse,
     kTransportFailed},
    {"ChunkSizeTooLong", kChunkedHead + "10000000000000000\r\nab\r\n0\r\n\r\n",
     kTransportMalformedResponse, kTransportFailed},
    // Wine's WinHTTP takes the chunk's two bytes and drops what follows.
    {"ChunkLongerThanItsSize", kChunkedHead + "2\r\nabc\r\n0\r\n\r\n", kTransportMalformedResponse,
     1},
    // Over the head limits: one line, all lines, interim answers, trailers.
    // Wine's WinHTTP cuts a header line after 1459 bytes, drops the rest of
    // it and reads on, so no line it hands over is over the limit.
    {"OneMegabyteHeaderLine",
     "HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\nContent-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge, 1},
    {"HeaderLineOverOurLimitButNotLibcurls",
     "HTTP/1.1 200 OK\r\nX-Big: " + std::string(kTransportMaxHeaderLineBytes, 'a') +
         "\r\nContent-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge, 1},
    {"HeadOverItsLimit",
     "HTTP/1.1 200 OK\r\n" + Repeated("X-Many: " + std::string(56, 'v') + "\r\n", 4200) +
         "Content-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    {"HundredThousandHeaders",
     "HTTP/1.1 200 OK\r\n" + Repeated("X-H: v\r\n", 100000) + "Content-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    // Wine's WinHTTP reads no interim answer at all.
    {"OneInterimAnswerTooMany",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", kTransportMaxInterimAnswers + 1) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportResponseHeadTooLarge, kTransportMalformedResponse},
    {"HundredThousandInterimAnswers",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", 100000) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportResponseHeadTooLarge, kTransportMalformedResponse},
    // WinHTTP reads past the trailers itself, without a limit of ours; Wine's
    // leaves the rest of a long trailer section on the connection, where the
    // next answer is then read from (and the connection goes with it).
    {"TrailersOverTheHeadLimit",
     kChunkedHead + "2\r\nab\r\n0\r\n" + Repeated("X-T: " + std::string(59, 't') + "\r\n", 4200) +
         "\r\n",
     kTransportResponseHeadTooLarge, 1, kTransportMalformedResponse},
};

class RefusedAnswers : public TransportTest, public ::testing::WithParamInterface<Refused> {};

TEST_P(RefusedAnswers, FailWithTheirValueAndTheObjectGoesOn) {
  const Refused& row = GetParam();
  // A request first, so that the easy handle (formerly) and the connection
  // are in use, as a host's would be.
  ASSERT_EQ(Get("/before"), 1);
  ScriptedResponse answer;
  answer.raw = row.answer;
  server.enqueue(answer);
  const int32_t result = Get("/refused");
  EXPECT_EQ(result, row.Expected()) << TransportFailureText(result);
  if (row.Expected() != 1) {
    EXPECT_EQ(client->GetStatusCode(), 0);
    EXPECT_EQ(ResponseBlock(), u"");
    EXPECT_EQ(ResponseBody(), "");
  }

  if (kOnWinHttp && row.nextOnWinHttp != 1) {
    // Answered by what was left on the connection, maybe before the server
    // has read the request: its answer must not take the next one's.
    const size_t before = server.requestCount();
    EXPECT_EQ(Get("/spoiled"), row.nextOnWinHttp);
    ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::seconds(10)));
  }
  server.enqueue(ScriptedResponse::Text(200, "after"));
  ASSERT_EQ(Get("/after"), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  EXPECT_EQ(ResponseBody(), "after");
}

INSTANTIATE_TEST_SUITE_P(Rows, RefusedAnswers, ::testing::ValuesIn(kRefused),
                         [](const auto& row) { return std::string(row.param.name); });

struct Read {
  const char* name;
  std::string answer;
  int32_t status;
  std::u16string headerBlock;
  std::string body;
  int32_t onWinHttp = 1;  // what the send answers where the transport is WinHTTP
};

std::ostream& operator<<(std::ostream& out, const Read& row) {
  return out << row.name;
}

const Read kRead[] = {
    // Trailers are no response head, whatever they look like.
    {"TrailerNamedLikeAStatusLine", kChunkedHead + "2\r\nab\r\n0\r\nHTTP/x: y\r\n\r\n", 200,
     u"Transfer-Encoding: chunked", "ab"},
    {"TrailerLikeAStatusLine", kChunkedHead + "2\r\nab\r\n0\r\nHTTP/1.1 500 Boom\r\n\r\n", 200,
     u"Transfer-Encoding: chunked", "ab"},
    {"TrailersAfterSeveralChunks",
     kChunkedHead + "2;ext=1\r\nab\r\n3 \r\ncde\r\n0\r\nX-Sum: 5\r\nHTTP/1.1 200 OK\r\n\r\n", 200,
     u"Transfer-Encoding: chunked", "abcde"},
    {"ChunkSizeInCapitals", kChunkedHead + "A\r\n0123456789\r\n0\r\n\r\n", 200,
     u"Transfer-Encoding: chunked", "0123456789"},
    // A folded line further down continues the field before it.
    // (Wine's WinHTTP ends the head at a folded line, short of its end.)
    {"FoldedSecondLine", "HTTP/1.1 200 OK\r\nX-A: 1\r\n  more\r\nContent-Length: 2\r\n\r\nok", 200,
     u"X-A: 1 more\r\nContent-Length: 2", "ok", kTransportMalformedResponse},
    // RFC 9112 2.2: a bare CR in a field is read as a blank.
    {"BareCrInAValue", "HTTP/1.1 200 OK\r\nX-Cr: a\rb\r\nContent-Length: 2\r\n\r\nok", 200,
     u"X-Cr: a b\r\nContent-Length: 2", "ok"},
    {"LinesEndingInLfAlone", "HTTP/1.1 201 Made\nX-Lf: a\nContent-Length: 2\n\nok", 201,
     u"X-Lf: a\r\nContent-Length: 2", "ok"},
    {"HighestStatus", "HTTP/1.1 999 Top\r\nContent-Length: 2\r\n\r\nok", 999, u"Content-Length: 2",
     "ok"},
    // (Wine's WinHTTP refuses a status line without a reason phrase.)
    {"StatusWithoutReason", "HTTP/1.1 204\r\n\r\n", 204, u"", "", kTransportMalformedResponse},
    // (Wine's WinHTTP reads no interim answer at all.)
    {"AsManyInterimAnswersAsAllowed",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", kTransportMaxInterimAnswers) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     200, u"Content-Length: 2", "ok", kTransportMalformedResponse},
};

class ReadAnswers : public TransportTest, public ::testing::WithParamInterface<Read> {};

TEST_P(ReadAnswers, AreTheirOwnResponseOnly) {
  const Read& row = GetParam();
  ASSERT_EQ(Get("/before"), 1);
  ScriptedResponse answer;
  answer.raw = row.answer;
  server.enqueue(answer);
  if (kOnWinHttp && row.onWinHttp != 1) {
    EXPECT_EQ(Get("/read"), row.onWinHttp);
    server.enqueue(ScriptedResponse::Text(200, "after"));
    ASSERT_EQ(Get("/after"), 1);
    EXPECT_EQ(ResponseBody(), "after");
    return;
  }
  ASSERT_EQ(Get("/read"), 1);
  EXPECT_EQ(client->GetStatusCode(), row.status);
  EXPECT_EQ(ResponseBlock(), row.headerBlock);
  EXPECT_EQ(ResponseBody(), row.body);

  server.enqueue(ScriptedResponse::Text(200, "after"));
  ASSERT_EQ(Get("/after"), 1);
  EXPECT_EQ(ResponseBody(), "after");
  EXPECT_EQ(server.connectionsAccepted(), 1u) << "the connection serves the next request too";
}

INSTANTIATE_TEST_SUITE_P(Rows, ReadAnswers, ::testing::ValuesIn(kRead),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
