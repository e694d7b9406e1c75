// The loopback server itself, driven over raw sockets: what it records and
// what it writes must be exact, since every integration test relies on it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "support/LoopbackServer.h"
#include "support/RawClient.h"

namespace RESTClient::test {
namespace {

using Clock = std::chrono::steady_clock;

// Each odd header line tests one rule: a repeated name, a lower-case one, no blank after the
// colon, blanks around it, no value. The answer is read before last() is asked, so the request has
// been served by then.
TEST(LoopbackServer, RecordsRequestsExactlyAsSent) {
  LoopbackServer server;
  RawClient client(server.port());
  ASSERT_TRUE(client.connected());
  const std::string head =
      "PUT /p/q?x=1 HTTP/1.1\r\nHost: h\r\nB: 2\r\nx-lower: 1\r\nB:3\r\nSpaced  :   v  \r\n"
      "Empty:\r\nContent-Length: 5\r\n\r\n";
  // The body holds a zero byte and a CR LF, so its length is passed: a C string would end after
  // "a".
  client.write(head + std::string("a\0b\r\n", 5));
  const std::string expected = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  EXPECT_EQ(client.read(expected.size()), expected);
  const RecordedRequest request = server.last();
  EXPECT_EQ(request.method, "PUT");
  EXPECT_EQ(request.target, "/p/q?x=1");
  EXPECT_EQ(request.path(), "/p/q");
  EXPECT_EQ(request.version, "HTTP/1.1");
  // Blanks are trimmed from the value only: "Spaced  " keeps its two, while "   v  " becomes "v".
  const std::vector<HeaderField> headers = {
      {"Host", "h"},     {"B", "2"},    {"x-lower", "1"},       {"B", "3"},
      {"Spaced  ", "v"}, {"Empty", ""}, {"Content-Length", "5"}};
  EXPECT_EQ(request.headers, headers);
  EXPECT_EQ(request.head, head);
  EXPECT_EQ(request.body, std::string("a\0b\r\n", 5));
  EXPECT_EQ(request.header("X-LOWER"), "1");
  EXPECT_EQ(request.header("b"), "2");
  EXPECT_EQ(request.headerCount("B"), 2u);
  EXPECT_EQ(request.header("Missing"), std::nullopt);
  EXPECT_EQ(request.connection, 1u);
}

TEST(LoopbackServer, ChunkedRequestBodiesAreJoined) {
  LoopbackServer server;
  RawClient client(server.port());
  // Chunk sizes are hexadecimal: 3 bytes, then A, which is 10, with an extension to skip. Only
  // those 13 bytes may reach the body, not the trailer line.
  client.write(
      "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n"
      "3\r\nabc\r\nA;ext=1\r\n0123456789\r\n0\r\nTrailer: t\r\n\r\n");
  // The whole default answer: 17 bytes of status line, 19 of Content-Length, 2 of blank line.
  client.read(38);
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(2)));
  EXPECT_TRUE(server.last().chunked);
  EXPECT_EQ(server.last().body, "abc0123456789");
}

TEST(LoopbackServer, WritesScriptedResponsesExactly) {
  LoopbackServer server;
  ScriptedResponse first = ScriptedResponse::Text(404, "gone", "text/x");
  first.headers.push_back({"X-Dup", "1"});
  first.headers.push_back({"x-dup", "2"});
  server.enqueue(first);
  ScriptedResponse second;
  second.status = 299;
  // With an empty reason, the space after the code stays. The scripted Content-Length must not be
  // followed by an added one.
  second.reason = "";
  second.headers = {{"Content-Length", "3"}};
  second.body = "abc";
  server.enqueue(second);
  // The 1500 bytes go out as chunks of 1000 (3e8 in hexadecimal) and 500 (1f4), then the empty
  // chunk that ends the body.
  ScriptedResponse chunked = ScriptedResponse::Text(200, std::string(1500, 'c'));
  chunked.chunked = true;
  server.enqueue(chunked);

  RawClient client(server.port());
  // Three pipelined requests on one connection, answered in order.
  client.write(
      "GET /1 HTTP/1.1\r\nHost: h\r\n\r\nGET /2 HTTP/1.1\r\nHost: h\r\n\r\n"
      "GET /3 HTTP/1.1\r\nHost: h\r\n\r\n");
  const std::string one =
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/x\r\nX-Dup: 1\r\nx-dup: 2\r\n"
      "Content-Length: 4\r\n\r\ngone";
  const std::string two = "HTTP/1.1 299 \r\nContent-Length: 3\r\n\r\nabc";
  const std::string three =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
      "3e8\r\n" +
      std::string(1000, 'c') + "\r\n1f4\r\n" + std::string(500, 'c') + "\r\n0\r\n\r\n";
  // Each read asks for exactly one answer's length, so the next answer must start at the very next
  // byte.
  EXPECT_EQ(client.read(one.size()), one);
  EXPECT_EQ(client.read(two.size()), two);
  EXPECT_EQ(client.read(three.size()), three);
  EXPECT_EQ(server.requestCount(), 3u);
  EXPECT_EQ(server.connectionsAccepted(), 1u);
  // The default response answers when the queue is empty.
  client.write("GET /4 HTTP/1.1\r\nHost: h\r\n\r\n");
  const std::string fallback = "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n";
  EXPECT_EQ(client.read(fallback.size()), fallback);
}

TEST(LoopbackServer, HandlerAnswersWhenTheQueueIsEmpty) {
  LoopbackServer server;
  server.setHandler(
      [](const RecordedRequest& request) { return ScriptedResponse::Text(200, request.path()); });
  // The queue goes before the handler, though the handler was set first. Only the second request
  // reaches the handler, where path() drops "?q" and leaves the 4 bytes "/bcd".
  server.enqueue(ScriptedResponse::Text(201, "queued"));
  RawClient client(server.port());
  client.write("GET /a HTTP/1.1\r\nHost: h\r\n\r\nGET /bcd?q HTTP/1.1\r\nHost: h\r\n\r\n");
  const std::string first =
      "HTTP/1.1 201 Created\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\nqueued";
  const std::string second =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\n/bcd";
  EXPECT_EQ(client.read(first.size()), first);
  EXPECT_EQ(client.read(second.size()), second);
}

TEST(LoopbackServer, KeepsOnlyTheLastRequestWhenAsked) {
  LoopbackServer server;
  server.setKeepsEveryRequest(false);
  RawClient client(server.port());
  client.write("GET /1 HTTP/1.1\r\nHost: h\r\n\r\nGET /2 HTTP/1.1\r\nHost: h\r\n\r\n");
  // No answer is read here, so the test has to wait until both requests are recorded.
  ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(2)));
  EXPECT_EQ(server.requestCount(), 2u);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.last().target, "/2");
}

TEST(LoopbackServer, HeadGetsTheLengthButNoBody) {
  LoopbackServer server;
  server.setDefaultResponse(ScriptedResponse::Text(200, "twelve bytes"));
  RawClient client(server.port());
  // The GET right behind the HEAD proves that no body was sent: 12 stray bytes would come before
  // the second status line and break the last comparison.
  client.write("HEAD / HTTP/1.1\r\nHost: h\r\n\r\nGET / HTTP/1.1\r\nHost: h\r\n\r\n");
  const std::string head =
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 12\r\n\r\n";
  EXPECT_EQ(client.read(head.size()), head);
  EXPECT_EQ(client.read(head.size() + 12), head + "twelve bytes");
}

TEST(LoopbackServer, ContinuesAnExpectingClient) {
  LoopbackServer server;
  RawClient client(server.port());
  // The body is held back until the interim answer has come; a server that read the body first
  // would wait for bytes not sent yet.
  client.write("POST / HTTP/1.1\r\nHost: h\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n");
  const std::string interim = "HTTP/1.1 100 Continue\r\n\r\n";
  EXPECT_EQ(client.read(interim.size()), interim);
  client.write("ok");
  ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(2)));
  EXPECT_EQ(server.last().body, "ok");
}

TEST(LoopbackServer, ClosesWhereScripted) {
  LoopbackServer server;
  ScriptedResponse hangUp;
  hangUp.closeWithoutAnswer = true;
  server.enqueue(hangUp);
  {
    RawClient client(server.port());
    client.write("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(client.read(100), "");
    EXPECT_TRUE(client.closed());
  }
  ScriptedResponse untilClose = ScriptedResponse::Text(200, "to the end");
  // Without a length or chunks, only the close tells the client where the body ends, so the server
  // must hang up although the request allows keep-alive.
  untilClose.omitContentLength = true;
  server.enqueue(untilClose);
  {
    RawClient client(server.port());
    client.write("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(client.read(1000), "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nto the end");
    EXPECT_TRUE(client.closed());
  }
  {
    RawClient client(server.port());
    client.write("GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    client.read(1000);
    EXPECT_TRUE(client.closed());
  }
  EXPECT_EQ(server.connectionsAccepted(), 3u);
}

TEST(LoopbackServer, AnswersATlsHandshakeWithAPlain400) {
  LoopbackServer server;
  RawClient client(server.port());
  // The bytes include zeros, so the length 11 is given; as a C string they would end after the
  // first four.
  client.write(std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11));
  const std::string answer = client.read(1000);
  EXPECT_EQ(answer.rfind("HTTP/1.1 400 Bad Request\r\n", 0), 0u) << answer;
  EXPECT_TRUE(client.closed());
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST(LoopbackServer, DelaysTheAnswer) {
  LoopbackServer server;
  ScriptedResponse slow;
  slow.delay = std::chrono::milliseconds(300);
  server.enqueue(slow);
  RawClient client(server.port());
  // The clock starts before the request is sent, so the measured time covers the whole delay. The
  // limit of 280 ms leaves 20 ms for coarse timers.
  const Clock::time_point start = Clock::now();
  client.write("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
  EXPECT_NE(client.read(20), "");
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(280));
}

TEST(LoopbackServer, StopsAtOnceWhateverIsPending) {
  const Clock::time_point start = Clock::now();
  {
    auto server = std::make_unique<LoopbackServer>();
    ScriptedResponse slow;
    slow.delay = std::chrono::seconds(30);
    server->enqueue(slow);
    // Three connections are left in different states: one waiting out the 30-second delay, one
    // that has sent nothing, one that has sent 2 of 100 body bytes. The last is never a complete
    // request, so the first one meets the wait below.
    RawClient waiting(server->port());
    waiting.write("GET / HTTP/1.1\r\nHost: h\r\n\r\n");
    RawClient idle(server->port());
    RawClient halfway(server->port());
    halfway.write("GET / HTTP/1.1\r\nHost: h\r\nContent-Length: 100\r\n\r\nab");
    ASSERT_TRUE(server->waitForRequests(1, std::chrono::seconds(2)));
    // The clients, declared later, would be destroyed before the server at the end of the block;
    // reset() stops it while they are still open.
    server.reset();  // must not wait for the delay or the clients
  }
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
}

TEST(LoopbackServer, UrlOfAPath) {
  LoopbackServer server;
  const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
  EXPECT_EQ(server.url("/a/b?c"), base + "/a/b?c");
  EXPECT_EQ(server.url("x"), base + "/x");
  EXPECT_EQ(server.url(), base + "/");
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.last().method, "");
}

// A client reaches loopback addresses given as IPv4 numbers only: 0.0.0.0,
// which Linux would connect to this machine, is refused before any connect.
TEST(LoopbackSocket, ConnectsToLoopbackAddressesOnly) {
  LoopbackServer server;
  // This connection shows that the server can be reached, so the refusals below come from the
  // address alone.
  const SocketHandle reached = ConnectLoopback(server.port(), "127.0.0.1");
  EXPECT_NE(reached, kNoSocket);
  if (reached != kNoSocket) CloseSocket(reached);
  for (const char* refused : {"0.0.0.0", "::1", "localhost", "127.0.0", ""}) {
    // A failed EXPECT does not end the test, so a handle made against expectation still has to be
    // closed.
    const SocketHandle socket = ConnectLoopback(server.port(), refused);
    EXPECT_EQ(socket, kNoSocket) << refused;
    if (socket != kNoSocket) CloseSocket(socket);
  }
}

}  // namespace
}  // namespace RESTClient::test
