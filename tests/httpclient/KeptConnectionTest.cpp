// Connections kept from one request to the next, although every request
// runs on an easy handle of its own: requests of every kind share one
// connection, and a kept connection on which the server sent bytes that
// no request asked for is given up instead of reading them as the next
// answer.
#include <thread>

#include "TransportFixture.h"
#include "support/HostileServer.h"

namespace RESTClient::test {
namespace {

using std::chrono::milliseconds;

TEST_F(TransportTest, RequestsOfEveryKindShareOneConnection) {
  server.enqueue(ScriptedResponse::Text(200, "one"));
  server.enqueue(ScriptedResponse::Redirect(302, "/two"));
  server.enqueue(ScriptedResponse::Text(200, "two"));
  server.enqueue(ScriptedResponse::Text(404, "missing"));
  ASSERT_EQ(Get("/one"), 1);
  ASSERT_EQ(Get("/redirected"), 1);
  EXPECT_EQ(ResponseBody(), "two");
  ASSERT_EQ(SendBytesTo("/put", u"PUT", "body"), 1);
  EXPECT_EQ(client->GetStatusCode(), 404);
  ASSERT_EQ(Get("/head", u"HEAD"), 1);
  ASSERT_EQ(Get("/delete", u"DELETE"), 1);
  for (const RecordedRequest& request : server.requests()) {
    EXPECT_EQ(request.connection, 1u) << request.method << " " << request.target;
  }
  EXPECT_EQ(server.requestCount(), 6u);
}

TEST(KeptConnection, UnaskedBytesAreNoAnswerToTheNextRequest) {
  HostileServer server;
  IHttpClient* client = TransportFactory()();
  ASSERT_NE(client, nullptr);
  const std::string url = server.url("/first");
  // The body announced is "firs"; the rest comes after it, unasked.
  server.enqueue(AnswerScript()
                     .write("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nfirs")
                     .pause(milliseconds(10))
                     .write("tHTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nEVIL"));
  ASSERT_EQ(client->SendNoBody(u"GET", Widen(url).c_str()), 1);
  // Long enough for the unasked bytes to arrive before the next request.
  std::this_thread::sleep_for(milliseconds(300));
  if (kOnWinHttp) {
    // WinHTTP lets no one look at a kept connection before a request: the
    // next request goes out on it and reads the unasked bytes, which begin
    // with no status line ("tHTTP/1.1 ..."). It fails, and the connection
    // goes with it.
    EXPECT_EQ(client->SendNoBody(u"GET", Widen(server.url("/refused")).c_str()),
              kTransportMalformedResponse);
  }
  ASSERT_EQ(client->SendNoBody(u"GET", Widen(server.url("/next")).c_str()), 1);
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), "fine");
  EXPECT_EQ(server.connectionsAccepted(), 2u);
  client->DestroyClient();
}

}  // namespace
}  // namespace RESTClient::test
