// The header lines of each request, over many sends of one object: exactly
// the caller's and the component's, for every method and kind of body, and
// always those of the headers as they are at the send (the object keeps what
// it made of them from one send to the next).
#include <algorithm>

#include "TransportFixture.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::test {
namespace {

enum class Send { kNoBody, kBytes, kText };

struct LinesCase {
  const char16_t* method;
  Send send;
  size_t bodySize;
  bool bodyGoesOut;  // with Content-Length
};

std::string Describe(const LinesCase& c) {
  const char* const sends[] = {"SendNoBody", "SendBytes", "SendText"};
  std::string method;
  for (const char16_t* unit = c.method; *unit != 0; ++unit) method += static_cast<char>(*unit);
  return method + " " + sends[static_cast<int>(c.send)] + " of " + std::to_string(c.bodySize) +
         " bytes";
}

std::vector<std::string> SortedNames(const RecordedRequest& request) {
  std::vector<std::string> names;
  for (const HeaderField& field : LinesSent(request)) names.push_back(field.name);
  std::sort(names.begin(), names.end());
  return names;
}

class RequestLinesTest : public TransportTest {
 protected:
  int32_t Perform(const LinesCase& c) {
    const std::u16string url = Widen(server.url("/lines"));
    const std::string body(c.bodySize, 'b');
    const std::u16string text(c.bodySize, u't');
    switch (c.send) {
      case Send::kNoBody:
        return client->SendNoBody(c.method, url.c_str());
      case Send::kBytes:
        return client->SendBytes(c.method, url.c_str(),
                                 reinterpret_cast<const uint8_t*>(body.data()),
                                 static_cast<uint32_t>(body.size()));
      case Send::kText:
        return client->SendText(c.method, url.c_str(), text.c_str(), EncodingUtf8);
    }
    return 0;
  }
};

// libcurl adds "Content-Type: application/x-www-form-urlencoded" to bodies
// it sends as POST fields, "Expect: 100-continue" to large ones and
// "Accept: */*" everywhere: none of them may appear, whatever came before.
TEST_F(RequestLinesTest, OnlyTheComponentsLinesInEveryKindOfRequest) {
  constexpr size_t kLarge = 2 * 1024 * 1024;  // over libcurl's Expect threshold
  const LinesCase cases[] = {
      {u"GET", Send::kNoBody, 0, false},     {u"POST", Send::kNoBody, 0, true},
      {u"GET", Send::kNoBody, 0, false},     {u"PUT", Send::kNoBody, 0, true},
      {u"HEAD", Send::kNoBody, 0, false},    {u"PATCH", Send::kNoBody, 0, true},
      {u"DELETE", Send::kNoBody, 0, false},  {u"OPTIONS", Send::kNoBody, 0, false},
      {u"POST", Send::kBytes, 0, true},      {u"GET", Send::kBytes, 0, false},
      {u"PUT", Send::kBytes, 0, true},       {u"HEAD", Send::kBytes, 0, false},
      {u"PATCH", Send::kBytes, 0, true},     {u"DELETE", Send::kBytes, 0, true},
      {u"POST", Send::kBytes, 5, true},      {u"GET", Send::kBytes, 5, true},
      {u"PUT", Send::kBytes, 5, true},       {u"GET", Send::kNoBody, 0, false},
      {u"PATCH", Send::kBytes, 5, true},     {u"DELETE", Send::kBytes, 5, true},
      {u"POST", Send::kText, 3, true},       {u"PUT", Send::kText, 0, true},
      {u"PATCH", Send::kText, 3, true},      {u"GET", Send::kText, 0, false},
      {u"POST", Send::kBytes, kLarge, true}, {u"HEAD", Send::kNoBody, 0, false},
      {u"PUT", Send::kBytes, kLarge, true},  {u"PATCH", Send::kBytes, kLarge, true},
      {u"GET", Send::kNoBody, 0, false},
  };
  for (const LinesCase& c : cases) {
    SCOPED_TRACE(Describe(c));
    ASSERT_EQ(Perform(c), 1);
    const RecordedRequest request = server.last();
    const std::vector<std::string> expected =
        c.bodyGoesOut ? std::vector<std::string>{"Accept", "Content-Length", "Host", "User-Agent"}
                      : std::vector<std::string>{"Accept", "Host", "User-Agent"};
    EXPECT_EQ(SortedNames(request), expected) << request.head;
    EXPECT_EQ(request.header("Accept"), "*/*");
    EXPECT_EQ(request.header("User-Agent"), "restclient/0.1");
    if (c.bodyGoesOut) {
      EXPECT_EQ(request.header("Content-Length"), std::to_string(c.bodySize));
    }
    EXPECT_EQ(request.body.size(), c.bodyGoesOut ? c.bodySize : 0u);
  }
  EXPECT_EQ(server.connectionsAccepted(), 1u);
}

// The caller's own Content-Type and Expect go out with a body and without.
// (The server answers the Expect with "100 Continue" first, an interim
// answer that WinHTTP, Wine's, cannot read: there the exchange fails once
// the request is out.)
TEST_F(RequestLinesTest, TheCallersContentTypeAndExpectGoOutWithOrWithoutABody) {
  ASSERT_EQ(client->AddRequestHeader(u"Content-Type", u"text/plain"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"Expect", u"100-continue"), 1);
  for (const LinesCase& c :
       {LinesCase{u"GET", Send::kNoBody, 0, false}, LinesCase{u"POST", Send::kBytes, 4, true},
        LinesCase{u"POST", Send::kNoBody, 0, true}}) {
    SCOPED_TRACE(Describe(c));
    const size_t before = server.requestCount();
    ASSERT_EQ(Perform(c), kOnWinHttp ? kTransportMalformedResponse : 1);
    // (A failed exchange may end before the server has read the request.)
    ASSERT_TRUE(server.waitForRequests(before + 1, std::chrono::seconds(10)));
    const RecordedRequest request = server.last();
    EXPECT_EQ(request.headerCount("Content-Type"), 1u) << request.head;
    EXPECT_EQ(request.header("Content-Type"), "text/plain");
    EXPECT_EQ(request.headerCount("Expect"), 1u) << request.head;
    EXPECT_EQ(request.header("Expect"), "100-continue");
  }
}

TEST_F(RequestLinesTest, EverySendCarriesTheHeadersAsTheyAreThen) {
  const LinesCase get{u"GET", Send::kNoBody, 0, false};
  ASSERT_EQ(client->AddRequestHeader(u"X-One", u"1"), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()), (std::vector<HeaderField>{{"X-One", "1"}}));
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()), (std::vector<HeaderField>{{"X-One", "1"}}));

  ASSERT_EQ(client->AddRequestHeader(u"X-Two", u"2"), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()),
            (std::vector<HeaderField>{{"X-One", "1"}, {"X-Two", "2"}}));

  // A refused header changes nothing.
  EXPECT_EQ(client->AddRequestHeader(u"X-Bad", u"a\r\nb"), kTransportInvalidHeader);
  EXPECT_EQ(client->PutRequestHeaderBlock(u"X-Three: 3\r\nno colon"), kTransportInvalidHeader);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()),
            (std::vector<HeaderField>{{"X-One", "1"}, {"X-Two", "2"}}));

  // The same lines again, removed and put back, and then others.
  ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
  ASSERT_EQ(client->PutRequestHeaderBlock(u"X-One: 1\r\nX-Two: 2"), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()),
            (std::vector<HeaderField>{{"X-One", "1"}, {"X-Two", "2"}}));
  ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
  ASSERT_EQ(client->PutRequestHeaderBlock(u"X-One: 1\r\nX-Two: 22"), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()),
            (std::vector<HeaderField>{{"X-One", "1"}, {"X-Two", "22"}}));

  // The caller's User-Agent and Accept replace ours, and ours come back
  // once they are gone.
  ASSERT_EQ(client->AddRequestHeader(u"User-Agent", u"tester/3"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"accept", u"text/plain"), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(server.last().header("User-Agent"), "tester/3");
  EXPECT_EQ(server.last().headerCount("User-Agent"), 1u);
  EXPECT_EQ(server.last().header("Accept"), "text/plain");
  EXPECT_EQ(server.last().headerCount("Accept"), 1u);
  ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
  ASSERT_EQ(Perform(get), 1);
  EXPECT_EQ(CallerHeaders(server.last()), std::vector<HeaderField>{});
  EXPECT_EQ(server.last().header("User-Agent"), "restclient/0.1");
  EXPECT_EQ(server.last().header("Accept"), "*/*");
  EXPECT_EQ(LinesSent(server.last()).size(), 3u) << server.last().head;
}

// A redirect to another origin leaves the credentials out of that one
// request only: the next send carries them again, to both of its hops.
TEST_F(RequestLinesTest, CredentialsReturnAfterARedirectToAnotherOrigin) {
  LoopbackServer other;
  ASSERT_EQ(client->AddRequestHeader(u"Authorization", u"Bearer secret"), 1);
  ASSERT_EQ(client->AddRequestHeader(u"X-Plain", u"p"), 1);
  const std::u16string start = Widen(server.url("/start"));
  const uint8_t body[] = {'b'};

  server.enqueue(ScriptedResponse::Redirect(307, other.url("/elsewhere")));
  other.enqueue(ScriptedResponse::Text(200, "other"));
  ASSERT_EQ(client->SendBytes(u"PUT", start.c_str(), body, 1), 1);
  EXPECT_EQ(server.last().header("Authorization"), "Bearer secret");
  EXPECT_EQ(other.last().header("Authorization"), std::nullopt);
  EXPECT_EQ(other.last().header("X-Plain"), "p");

  server.enqueue(ScriptedResponse::Redirect(307, server.url("/same")));
  server.enqueue(ScriptedResponse::Text(200, "same"));
  ASSERT_EQ(client->SendBytes(u"PUT", start.c_str(), body, 1), 1);
  const std::vector<RecordedRequest> requests = server.requests();
  ASSERT_GE(requests.size(), 2u);
  for (size_t i = requests.size() - 2; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].header("Authorization"), "Bearer secret") << requests[i].target;
    EXPECT_EQ(requests[i].header("X-Plain"), "p") << requests[i].target;
    EXPECT_EQ(requests[i].body, "b") << requests[i].target;
  }
  EXPECT_EQ(requests.back().target, "/same");
}

}  // namespace
}  // namespace RESTClient::test
