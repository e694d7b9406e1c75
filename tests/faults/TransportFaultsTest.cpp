// Hostile answers at the HTTP level through the real module and transport:
// each row is what the peer does, the failure value the send must give,
// and, for every row, that the same client's next request succeeds. Every
// row runs on a client that has already made one request, so its handle
// and connection are reused as a host's would be.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "FaultClient.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"
#include "support/HostileServer.h"
#include "support/TransportLibrary.h"
#include "support/WideText.h"

namespace RESTClient::test {
namespace {

using std::chrono::milliseconds;

enum class Target { HostileServer, RefusedPort };

struct TransportFault {
  const char* name;
  AnswerScript answer;
  int32_t expected;
  int32_t timeoutSeconds = 0;  // the host's time-out option; 0 leaves none
  Target target = Target::HostileServer;
  int times = 1;                       // how many requests get the answer
  int32_t onWinHttp = kAsWithLibcurl;  // 1: WinHTTP reads it as an answer

  int32_t Expected() const { return ExpectedHere(expected, onWinHttp); }
};

std::ostream& operator<<(std::ostream& out, const TransportFault& fault) {
  return out << fault.name;
}

AnswerScript Raw(std::string bytes) {
  return AnswerScript().write(std::move(bytes));
}

std::string Repeated(std::string_view piece, size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (size_t i = 0; i < count; ++i) out += piece;
  return out;
}

const std::string kChunkedHead = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";

const TransportFault kTransportFaults[] = {
    {"Refused", {}, kTransportConnectFailed, 0, Target::RefusedPort},
    {"ResetMidBody",
     AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf").reset(),
     kTransportConnectionLost},
    {"ClosedMidBody",
     AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nhalf").close(),
     kTransportConnectionLost},
    // Twice: a kept connection closed unanswered is tried again once.
    {"ClosedWithoutAnswer", AnswerScript().close(), kTransportConnectionLost, 0,
     Target::HostileServer, 2},
    // The defaults (a connect time-out, a low-speed limit) take far longer
    // than a test; the host's own time-out option ends these.
    {"SilentServer", AnswerScript().silent(), kTransportTimedOut, 1},
    {"SilentAfterTheHead",
     AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").silent(),
     kTransportTimedOut, 1},
    {"DripOfOneBytePerSecond",
     AnswerScript().drip("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfine", milliseconds(1000)),
     kTransportTimedOut, 2},
    // Wine's WinHTTP cuts a header line after 1459 bytes and reads on.
    {"OneMegabyteHeaderLine",
     Raw("HTTP/1.1 200 OK\r\nX-Big: " + std::string(1 << 20, 'a') +
         "\r\nContent-Length: 0\r\n\r\n"),
     kTransportResponseHeadTooLarge, 0, Target::HostileServer, 1, 1},
    {"HundredThousandHeaders",
     Raw("HTTP/1.1 200 OK\r\n" + Repeated("X-H: v\r\n", 100000) + "Content-Length: 0\r\n\r\n"),
     kTransportResponseHeadTooLarge},
    // Wine's WinHTTP reads no interim answer at all.
    {"HundredThousandInterimAnswers",
     Raw(Repeated("HTTP/1.1 100 Continue\r\n\r\n", 100000) + std::string(kFineAnswer)),
     kTransportResponseHeadTooLarge, 0, Target::HostileServer, 1, kTransportMalformedResponse},
    // Wine's WinHTTP ends a chunked body that the connection cut short as
    // if it were whole (its bytes so far are the body).
    {"TruncatedChunkedBody", AnswerScript().write(kChunkedHead + "5\r\nhello\r\n8\r\nbye").close(),
     kTransportConnectionLost, 0, Target::HostileServer, 1, 1},
    // Wine's WinHTTP fails the read of a chunk size that is none with an
    // error of its own; one past 64 bits it waits on, until the host's
    // time-out.
    {"BadChunkSize", Raw(kChunkedHead + "zz\r\nhello\r\n0\r\n\r\n"), kTransportMalformedResponse, 0,
     Target::HostileServer, 1, kTransportFailed},
    {"ChunkSizePastSixtyFourBits", Raw(kChunkedHead + "1FFFFFFFFFFFFFFFFF\r\nhello\r\n0\r\n\r\n"),
     kTransportMalformedResponse, 2, Target::HostileServer, 1, kTransportTimedOut},
    {"Http09Answer", AnswerScript().write("hello, no status line\r\n").close(),
     kTransportMalformedResponse},
    {"StatusLineWithoutCode", Raw("HTTP/1.1 OK\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    {"StatusCodeNotANumber", Raw("HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    {"NegativeStatus", Raw("HTTP/2 -10\r\nContent-Length: 0\r\n\r\n"), kTransportMalformedResponse},
    {"StatusPastThirtyTwoBits", Raw("HTTP/2 4294967286\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    {"VersionPastThirtyTwoBits", Raw("HTTP/2258663541 52\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    {"StatusBelow100", Raw("HTTP/1.1 099 Low\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    {"FourDigitStatus", Raw("HTTP/1.1 1000 High\r\nContent-Length: 0\r\n\r\n"),
     kTransportMalformedResponse},
    // A continuation line where no header came yet: on a reused handle the
    // HTTP library once read freed memory here.
    {"LeadingFoldedHeader",
     Raw("HTTP/1.1 200 OK\r\n X-Folded: c\r\nContent-Type: text/plain\r\nContent-Length: "
         "4\r\n\r\nfine"),
     kTransportMalformedResponse},
};

class TransportFaults : public ::testing::TestWithParam<TransportFault> {
 protected:
  HostileServer server;
  FaultClient client;
};

TEST_P(TransportFaults, FailWithTheirValueAndTheClientGoesOn) {
  const TransportFault& fault = GetParam();
  ASSERT_TRUE(client.ready());
  client.ExpectNextRequestWorks(server);  // the handle and connection are now in use

  ASSERT_EQ(client->SetTransportOptionB(fault.timeoutSeconds), kStatusSuccess);
  if (fault.target == Target::HostileServer) {
    for (int i = 0; i < fault.times; ++i) server.enqueue(fault.answer);
  }
  const RefusingPort refusing;
  const std::string url = fault.target == Target::RefusedPort
                              ? "http://127.0.0.1:" + std::to_string(refusing.port()) + "/"
                              : server.url("/fault");
  const int32_t result = client.Get(url);
  EXPECT_EQ(result, fault.Expected()) << TransportFailureText(result);
  if (fault.Expected() != kStatusSuccess) {
    EXPECT_EQ(client.text(), u"<null>") << "a failed send hands out no text";
    EXPECT_EQ(client->GetResponseStatusCode(), 0) << "a failed send leaves no response";
  }

  ASSERT_EQ(client->SetTransportOptionB(0), kStatusSuccess);
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, TransportFaults, ::testing::ValuesIn(kTransportFaults),
                         [](const auto& row) { return std::string(row.param.name); });

// Answers that bend HTTP but can be read soundly: the send succeeds with
// exactly the answer's own body and headers, and nothing of the bending
// leaks into the next exchange.
struct OddAnswer {
  const char* name;
  AnswerScript answer;
  std::u16string text;          // the body as the send hands it out
  bool bytesComeLater = false;  // some come after the answer, on the kept connection
};

std::ostream& operator<<(std::ostream& out, const OddAnswer& answer) {
  return out << answer.name;
}

const std::string kKeptHead =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Kept: yes\r\nTransfer-Encoding: "
    "chunked\r\n\r\n";

const std::string kLongerThanAnnounced =
    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Kept: yes\r\nContent-Length: 4\r\n\r\nfirs";
const std::string kSmuggled = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nEVIL";

const OddAnswer kOddAnswers[] = {
    // The bytes past Content-Length are no answer to the next request,
    // whether they come with the body or after it.
    {"BodyLongerThanContentLength", Raw(kLongerThanAnnounced + kSmuggled), u"firs"},
    {"BytesAfterTheAnnouncedBody",
     AnswerScript().write(kLongerThanAnnounced).pause(milliseconds(100)).write(kSmuggled), u"firs",
     true},
    // Trailer lines are no status lines, whatever they begin with.
    {"TrailerLineNamedHttp", Raw(kKeptHead + "4\r\nbody\r\n0\r\nHTTP/x: y\r\n\r\n"), u"body"},
    {"TrailerLikeAStatusLine", Raw(kKeptHead + "4\r\nbody\r\n0\r\nHTTP/1.1 500 Boom\r\n\r\n"),
     u"body"},
};

class OddAnswers : public ::testing::TestWithParam<OddAnswer> {
 protected:
  HostileServer server;
  FaultClient client;
};

TEST_P(OddAnswers, AreReadAsTheirOwnAnswerOnly) {
  const OddAnswer& answer = GetParam();
  if (kOnWinHttp && answer.bytesComeLater) {
    GTEST_SKIP() << "WinHTTP lets no one look at a kept connection before a request goes out on "
                    "it: bytes that come after an answer are read as the next one's";
  }
  ASSERT_TRUE(client.ready());
  client.ExpectNextRequestWorks(server);
  server.enqueue(answer.answer);
  ASSERT_EQ(client.Get(server.url("/odd")), kStatusSuccess);
  EXPECT_EQ(client->GetResponseStatusCode(), 200);
  EXPECT_EQ(client->GetResponseStatusText(), u"OK");
  EXPECT_EQ(client.text(), answer.text);
  EXPECT_EQ(client->GetResponseHeader(WideString(u"X-Kept")), u"yes");
  EXPECT_EQ(client->GetResponseHeader(WideString(u"HTTP/x")), u"");
  // Bytes that come after the answer are on the kept connection before the
  // next request goes out (a peer's answer to that request cannot be told
  // from them): the client must see them there and leave the connection.
  ASSERT_TRUE(server.waitForAnswersPlayed(2, std::chrono::seconds(10)));
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, OddAnswers, ::testing::ValuesIn(kOddAnswers),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
