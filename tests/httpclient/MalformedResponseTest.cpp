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
    {"ChunkSizeNotHex", kChunkedHead + "zz\r\nab\r\n0\r\n\r\n", kTransportMalformedResponse},
    {"ChunkSizeTooLong", kChunkedHead + "10000000000000000\r\nab\r\n0\r\n\r\n",
     kTransportMalformedResponse},
    {"ChunkLongerThanItsSize", kChunkedHead + "2\r\nabc\r\n0\r\n\r\n", kTransportMalformedResponse},
    // Over the head limits: one line, all lines, interim answers, trailers.
    {"OneMegabyteHeaderLine",
     "HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') + "\r\nContent-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    {"HeaderLineOverOurLimitButNotLibcurls",
     "HTTP/1.1 200 OK\r\nX-Big: " + std::string(kTransportMaxHeaderLineBytes, 'a') +
         "\r\nContent-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    {"HeadOverItsLimit",
     "HTTP/1.1 200 OK\r\n" + Repeated("X-Many: " + std::string(56, 'v') + "\r\n", 4200) +
         "Content-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    {"HundredThousandHeaders",
     "HTTP/1.1 200 OK\r\n" + Repeated("X-H: v\r\n", 100000) + "Content-Length: 0\r\n\r\n",
     kTransportResponseHeadTooLarge},
    {"OneInterimAnswerTooMany",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", kTransportMaxInterimAnswers + 1) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportResponseHeadTooLarge},
    {"HundredThousandInterimAnswers",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", 100000) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     kTransportResponseHeadTooLarge},
    {"TrailersOverTheHeadLimit",
     kChunkedHead + "2\r\nab\r\n0\r\n" + Repeated("X-T: " + std::string(59, 't') + "\r\n", 4200) +
         "\r\n",
     kTransportResponseHeadTooLarge},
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
  EXPECT_EQ(result, row.expected) << TransportFailureText(result);
  EXPECT_EQ(client->GetStatusCode(), 0);
  EXPECT_EQ(ResponseBlock(), u"");
  EXPECT_EQ(ResponseBody(), "");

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
    {"FoldedSecondLine", "HTTP/1.1 200 OK\r\nX-A: 1\r\n  more\r\nContent-Length: 2\r\n\r\nok", 200,
     u"X-A: 1 more\r\nContent-Length: 2", "ok"},
    // RFC 9112 2.2: a bare CR in a field is read as a blank.
    {"BareCrInAValue", "HTTP/1.1 200 OK\r\nX-Cr: a\rb\r\nContent-Length: 2\r\n\r\nok", 200,
     u"X-Cr: a b\r\nContent-Length: 2", "ok"},
    {"LinesEndingInLfAlone", "HTTP/1.1 201 Made\nX-Lf: a\nContent-Length: 2\n\nok", 201,
     u"X-Lf: a\r\nContent-Length: 2", "ok"},
    {"HighestStatus", "HTTP/1.1 999 Top\r\nContent-Length: 2\r\n\r\nok", 999, u"Content-Length: 2",
     "ok"},
    {"StatusWithoutReason", "HTTP/1.1 204\r\n\r\n", 204, u"", ""},
    {"AsManyInterimAnswersAsAllowed",
     Repeated("HTTP/1.1 100 Continue\r\n\r\n", kTransportMaxInterimAnswers) +
         "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok",
     200, u"Content-Length: 2", "ok"},
};

class ReadAnswers : public TransportTest, public ::testing::WithParamInterface<Read> {};

TEST_P(ReadAnswers, AreTheirOwnResponseOnly) {
  const Read& row = GetParam();
  ASSERT_EQ(Get("/before"), 1);
  ScriptedResponse answer;
  answer.raw = row.answer;
  server.enqueue(answer);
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
