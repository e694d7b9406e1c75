// The hostile server itself, driven over raw sockets: every fault test
// relies on its steps doing exactly what they say.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/HostileServer.h"
#include "support/RawClient.h"

namespace RESTClient::test {
namespace {

using std::chrono::milliseconds;

// Has no body, so the whole text is also the head that requestHeads() returns.
const std::string kGet = "GET /a HTTP/1.1\r\nHost: h\r\n\r\n";

TEST(HostileServer, AnswersFineAndKeepsTheConnection) {
  HostileServer server;
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  // The field name is in lower case, so the server must find it whatever its case.
  const std::string post = "POST /b HTTP/1.1\r\nHost: h\r\ncontent-length: 5\r\n\r\n";
  client.write(post + "12345");
  EXPECT_EQ(client.read(kFineAnswer.size()), kFineAnswer);
  client.write(kGet);
  // Five body bytes left in the buffer would still get a fine answer, but the next head would then
  // begin with "12345GET" and fail the comparison below.
  EXPECT_EQ(client.read(kFineAnswer.size()), kFineAnswer) << "the body was not taken for a request";
  EXPECT_EQ(server.requestHeads(), (std::vector<std::string>{post, kGet}));
  EXPECT_EQ(server.connectionsAccepted(), 1u);
  EXPECT_FALSE(client.closed());
}

TEST(HostileServer, ScriptsAnswerInTurnThenTheFineAnswer) {
  HostileServer server;
  server.enqueue(AnswerScript().write("one"));
  server.enqueue(AnswerScript().write("two").write("three"));
  RawClient client(server.port());
  for (const std::string_view expected :
       {std::string_view("one"), std::string_view("twothree"), kFineAnswer}) {
    client.write(kGet);
    EXPECT_EQ(client.read(expected.size()), expected);
  }
  EXPECT_EQ(server.requestCount(), 3u);
}

TEST(HostileServer, CloseEndsInOrderAndResetAborts) {
  HostileServer server;
  server.enqueue(AnswerScript().write("partial").close());
  server.enqueue(AnswerScript().write("partial").reset());
  {
    RawClient client(server.port());
    client.write(kGet);
    // Asks for more than the 7 bytes sent, so the read has to run into the end of the stream.
    EXPECT_EQ(client.read(100), "partial");
    EXPECT_TRUE(client.closed());
    EXPECT_FALSE(client.closedByReset());
  }
  RawClient client(server.port());
  client.write(kGet);
  // The bytes are not compared, because a RST may discard data that the client has not read yet.
  client.read(100, milliseconds(500));
  EXPECT_TRUE(client.closedByReset());
}

TEST(HostileServer, EndlessRepeatsItsPatternUntilThePeerGoes) {
  HostileServer server;
  server.enqueue(AnswerScript().write("head|").endless("0123456789"));
  RawClient client(server.port());
  client.write(kGet);
  // 3000000 bytes span more than 45 of the server's 65540-byte blocks, so the loop below also
  // checks the seams between them.
  const std::string got = client.read(5 + 3000000);
  ASSERT_EQ(got.size(), 5u + 3000000u);
  EXPECT_EQ(got.substr(0, 5), "head|");
  for (size_t at = 5; at < got.size(); at += 10) {
    ASSERT_EQ(got.compare(at, 10, "0123456789"), 0) << at;
  }
}

TEST(HostileServer, SilentAndDripHoldBytesBack) {
  HostileServer server;
  server.enqueue(AnswerScript().silent());
  server.enqueue(AnswerScript().drip("abc", milliseconds(200)));
  {
    RawClient silent(server.port());
    silent.write(kGet);
    EXPECT_EQ(silent.read(1, milliseconds(300)), "");
    EXPECT_FALSE(silent.closed());
  }
  RawClient drip(server.port());
  drip.write(kGet);
  // The third byte is due after about 600 ms. The check allows one or two early bytes, so a slow
  // test machine does not fail it.
  EXPECT_LT(drip.read(3, milliseconds(100)).size(), 3u) << "all bytes came at once";
  EXPECT_FALSE(drip.closed());
}

TEST(HostileServer, StopsWhileAScriptStillRuns) {
  auto server = std::make_unique<HostileServer>();
  server->enqueue(AnswerScript().pause(std::chrono::hours(1)));
  RawClient client(server->port());
  client.write(kGet);
  // Also gives the server time to take the script and enter the pause before it is stopped.
  ASSERT_EQ(client.read(1, milliseconds(100)), "");
  server.reset();  // returns although the pause has an hour to go
  EXPECT_TRUE(client.closed());
}

TEST(HostileServer, ARefusingPortRefusesEveryConnection) {
  const RefusingPort refusing;
  ASSERT_NE(refusing.port(), 0) << "a refused port 0 would say nothing about the port held";
  // A client whose own source port happens to equal the target could connect to itself. That is
  // rare, so a single attempt would prove little.
  for (int attempt = 0; attempt < 100; ++attempt) {
    RawClient client(refusing.port());
    ASSERT_FALSE(client.connected()) << attempt;
  }
}

}  // namespace
}  // namespace RESTClient::test
