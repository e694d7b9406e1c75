// Responses: status, reason phrase, headers, body, and redirects.
#include "TransportFixture.h"

namespace RESTClient::test {
namespace {

// Set-Cookie is sent twice in different letter case, with another header in between, to show how a
// lookup and the block treat repeats. The lookup takes both as one name, while the block keeps
// every line apart, with its own spelling and in the order sent.
TEST_F(TransportTest, StatusReasonHeadersAndBody) {
  ScriptedResponse response = ScriptedResponse::Status(404);
  response.headers = {{"Content-Type", "application/json"},
                      {"Set-Cookie", "a=1"},
                      {"X-Repeated", "one"},
                      {"set-cookie", "b=2"},
                      {"X-Empty", ""}};
  response.body = "{\"error\":\"missing\"}";
  server.enqueue(response);
  ASSERT_EQ(Get("/missing"), 1);
  EXPECT_EQ(client->GetStatusCode(), 404);
  EXPECT_EQ(StatusText(), u"Not Found");
  EXPECT_EQ(ResponseHeader(u"content-type"), u"application/json");
  EXPECT_EQ(ResponseHeader(u"CONTENT-TYPE"), u"application/json");
  // Values of a repeated name are joined with a comma and a space in the order received, so a=1
  // and b=2 read as "a=1, b=2".
  EXPECT_EQ(ResponseHeader(u"Set-Cookie"), u"a=1, b=2");
  EXPECT_EQ(ResponseHeader(u"X-Repeated"), u"one");
  // A header with an empty value is present: the lookup gives an empty text, not the absent marker
  // with kTransportHeaderNotFound that X-Absent gets below.
  EXPECT_EQ(ResponseHeader(u"X-Empty"), u"");
  EXPECT_EQ(ResponseHeader(u"X-Absent"),
            u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
  // The block has no status line and no line break after the last header. An empty value leaves
  // nothing after the colon, not even a space. The 19 is the byte length of the JSON body, which
  // the server adds as the last header.
  EXPECT_EQ(ResponseBlock(),
            u"Content-Type: application/json\r\nSet-Cookie: a=1\r\nX-Repeated: one\r\n"
            u"set-cookie: b=2\r\nX-Empty:\r\nContent-Length: 19");
  EXPECT_EQ(ResponseBody(), "{\"error\":\"missing\"}");
}

// One reason phrase, as the bytes the server sends and as the UTF-16 text the client must give
// back for them.
struct StatusCase {
  int status;
  const char* reason;
  const char16_t* text;
};

TEST_F(TransportTest, StatusTextIsTheReasonPhrase) {
  // The text comes from the bytes received and not from a table of codes, so 299 with an empty
  // phrase stays empty. The first phrase beyond ASCII is 9 bytes and becomes 7 units, as each C3
  // pair is one character. In the second, E9 starts a sequence that nothing completes, so its 4
  // bytes become 4 units.
  const StatusCase cases[] = {
      {200, "OK", u"OK"},
      {201, "Created", u"Created"},
      {500, "Internal Server Error", u"Internal Server Error"},
      {299, "", u""},
      {418, "I'm a teapot", u"I'm a teapot"},
      {200, "D\xC3\xA9j\xC3\xA0 vu", u"D\u00e9j\u00e0 vu"},  // UTF-8
      {200, "Caf\xE9", u"Caf\u00e9"},                        // not UTF-8: Latin-1
  };
  for (const StatusCase& c : cases) {
    // The cases share the assertions below, so the trace tells which phrase failed.
    SCOPED_TRACE(c.reason);
    ScriptedResponse response;
    response.status = c.status;
    response.reason = c.reason;
    server.enqueue(response);
    ASSERT_EQ(Get("/status"), 1);
    EXPECT_EQ(client->GetStatusCode(), c.status);
    EXPECT_EQ(StatusText(), c.text);
  }
}

TEST_F(TransportTest, EmptyBodyIsNonNullWithCountZero) {
  server.enqueue(ScriptedResponse::Status(204));
  ASSERT_EQ(Get("/none"), 1);
  EXPECT_EQ(client->GetStatusCode(), 204);
  const uint8_t* bytes = nullptr;
  // Starts at a value no empty body can have, so a call that succeeds without writing the count is
  // noticed.
  uint32_t count = 99;
  ASSERT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(count, 0u);

  // A 204 has no body by definition, whereas this 200 has one of length zero. Both must look the
  // same to the caller: success, a pointer that is not null, and a count of 0.
  server.enqueue(ScriptedResponse::Text(200, ""));
  ASSERT_EQ(Get("/empty"), 1);
  ASSERT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(count, 0u);
}

TEST_F(TransportTest, BodyBytesAreExactAndStayUntilTheNextSend) {
  std::string body;
  // 3 MiB, far more than one network read is likely to bring, so the body has to be put together
  // from many pieces. As 7 is odd, i * 7 runs through all 256 byte values, zero included, before
  // it repeats; a lost or swapped piece or a stop at a zero byte shows in the comparison.
  for (int i = 0; i < 3 * 1024 * 1024; ++i) body.push_back(static_cast<char>((i * 7) & 0xFF));
  server.enqueue(ScriptedResponse::Text(200, body, "application/octet-stream"));
  ASSERT_EQ(Get("/big"), 1);
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  // The client lends its own buffer here and the caller frees nothing. The pointer is taken before
  // the header lookup and the added request header, and read only after them, so either one moving
  // or clearing the buffer would fail the comparison.
  ASSERT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  // Other operations leave the bytes alone.
  EXPECT_EQ(ResponseHeader(u"Content-Type"), u"application/octet-stream");
  EXPECT_EQ(client->AddRequestHeader(u"X-Later", u"1"), 1);
  // Must hold before the next line, which reads count bytes from the pointer.
  ASSERT_EQ(count, body.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), body);
}

// The chunks are 5 bytes, "Hello", and 7 bytes, ", world", and the chunk of size 0 ends the body.
// X-Trailer arrives after that, when the head is already complete, so neither the block nor a
// lookup shows it, although the Trailer header announced it.
TEST_F(TransportTest, ChunkedBodyWithoutTrailersInTheHeaders) {
  ScriptedResponse response;
  response.raw =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Trailer\r\n\r\n"
      "5\r\nHello\r\n7\r\n, world\r\n0\r\nX-Trailer: late\r\n\r\n";
  server.enqueue(response);
  ASSERT_EQ(Get("/chunked"), 1);
  EXPECT_EQ(ResponseBody(), "Hello, world");
  EXPECT_EQ(ResponseBlock(), u"Transfer-Encoding: chunked\r\nTrailer: X-Trailer");
  EXPECT_EQ(ResponseHeader(u"X-Trailer"),
            u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
  // The connection is still good.
  ASSERT_EQ(Get("/after"), 1);
  // Reuse works only if the first response was read to its very end, trailer and closing empty
  // line included. Bytes left over would be taken for the start of the next answer.
  EXPECT_EQ(server.connectionsAccepted(), 1u);
}

TEST_F(TransportTest, BodyUntilTheConnectionCloses) {
  ScriptedResponse response = ScriptedResponse::Text(200, "until the end");
  // With neither a Content-Length nor chunks, HTTP/1.1 lets the close of the connection mark the
  // end of the body, so here the close is a normal end and not a broken transfer.
  response.omitContentLength = true;
  server.enqueue(response);
  ASSERT_EQ(Get("/eof"), 1);
  EXPECT_EQ(ResponseBody(), "until the end");
}

// UTF-8 and Latin-1 values stand in one head, so the encoding has to be chosen for each header on
// its own. One choice for the whole head would garble one of the two. Spaces around a value are
// dropped, those inside it are kept.
TEST_F(TransportTest, HeaderBytesDecodeAsUtf8ElseLatin1) {
  ScriptedResponse response;
  response.raw =
      "HTTP/1.1 200 OK\r\n"
      "X-Utf8: caf\xC3\xA9 \xE2\x82\xAC\r\n"
      "X-Latin1: caf\xE9\r\n"
      "X-Spaces:   padded   \r\n"
      "Content-Length: 0\r\n\r\n";
  server.enqueue(response);
  ASSERT_EQ(Get("/bytes"), 1);
  EXPECT_EQ(ResponseHeader(u"X-Utf8"), u"caf\u00e9 \u20ac");
  EXPECT_EQ(ResponseHeader(u"X-Latin1"), u"caf\u00e9");
  EXPECT_EQ(ResponseHeader(u"X-Spaces"), u"padded");

  // A line that begins with a space continues the header before it. The line break and the two
  // spaces of indent become a single space in the value. The folded head is a response of its own,
  // as the platforms differ on it and the lookups above hold on both.
  ScriptedResponse folded;
  folded.raw =
      "HTTP/1.1 200 OK\r\n"
      "X-Folded: first\r\n"
      "  second\r\n"
      "Content-Length: 0\r\n\r\n";
  server.enqueue(folded);
  if (kOnWinHttp) {
    // WinHTTP (Wine's) ends the head at a folded line, short of its empty
    // line: no whole head to read.
    EXPECT_EQ(Get("/folded"), kTransportMalformedResponse);
    return;
  }
  ASSERT_EQ(Get("/folded"), 1);
  EXPECT_EQ(ResponseHeader(u"X-Folded"), u"first second");
}

TEST_F(TransportTest, HeadReadsNoBody) {
  ScriptedResponse response = ScriptedResponse::Text(200, std::string(5000, 'b'));
  server.enqueue(response);
  ASSERT_EQ(client->SetResponseLimit(100), 1);  // the announced length is no body
  ASSERT_EQ(Get("/head", u"HEAD"), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  // The header still tells the length a GET would have had, although the body is empty.
  EXPECT_EQ(ResponseHeader(u"Content-Length"), u"5000");
  EXPECT_EQ(ResponseBody(), "");
  ASSERT_EQ(Get("/after"), 1);
  // The second request can share the connection only if the client did not wait for the 5000
  // announced bytes after the HEAD.
  EXPECT_EQ(server.connectionsAccepted(), 1u);
}

// One scripted answer holds two complete heads. The first is interim, so its status and its
// X-Interim header must be gone once the 201 arrives, and only the second head and its 4 body
// bytes are reported.
TEST_F(TransportTest, OnlyTheFinalResponseOfA100ContinueIsKept) {
  ScriptedResponse response;
  response.raw =
      "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\n"
      "HTTP/1.1 201 Created\r\nX-Final: 2\r\nContent-Length: 4\r\n\r\ndone";
  server.enqueue(response);
  if (kOnWinHttp) {
    // WinHTTP (Wine's) reads no interim answer at all.
    EXPECT_EQ(SendBytesTo("/continue", u"POST", "data"), kTransportMalformedResponse);
    // A send that fails reports status 0, not the 100 that was on the wire.
    EXPECT_EQ(client->GetStatusCode(), 0);
    return;
  }
  ASSERT_EQ(SendBytesTo("/continue", u"POST", "data"), 1);
  EXPECT_EQ(client->GetStatusCode(), 201);
  EXPECT_EQ(StatusText(), u"Created");
  EXPECT_EQ(ResponseBlock(), u"X-Final: 2\r\nContent-Length: 4");
  EXPECT_EQ(ResponseBody(), "done");
}

TEST_F(TransportTest, Redirect302IsFollowedAndOnlyTheFinalHeadersKept) {
  // The Location is only a path, so it is resolved against the address of the request that was
  // redirected. Its query must reach the server unchanged, as the recorded target shows below.
  ScriptedResponse redirect = ScriptedResponse::Redirect(302, "/final?x=1");
  redirect.headers.push_back({"X-First", "1"});
  redirect.body = std::string(5000, 'm');  // not held against the limit
  redirect.chunked = true;
  server.enqueue(redirect);
  ASSERT_EQ(client->SetResponseLimit(1000), 1);
  ScriptedResponse finalResponse = ScriptedResponse::Text(200, "arrived");
  finalResponse.headers.push_back({"X-Final", "2"});
  server.enqueue(finalResponse);
  // Set once on the client and expected on the second request too: the caller's own headers are
  // sent again at a redirect within the origin.
  ASSERT_EQ(client->AddRequestHeader(u"X-Mine", u"m"), 1);
  ASSERT_EQ(Get("/start"), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  EXPECT_EQ(StatusText(), u"OK");
  EXPECT_EQ(ResponseBody(), "arrived");
  EXPECT_EQ(ResponseHeader(u"X-Final"), u"2");
  // X-First and Location came only with the 302, so finding either would mean that the heads of
  // two responses were mixed.
  EXPECT_EQ(ResponseHeader(u"X-First"),
            u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
  EXPECT_EQ(ResponseHeader(u"Location"),
            u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
  const std::vector<RecordedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].method, "GET");
  EXPECT_EQ(requests[1].target, "/final?x=1");
  EXPECT_EQ(requests[1].header("X-Mine"), "m");
  // The 5000 bytes of the redirect's body must be read off the connection, though they are thrown
  // away, before the next request can use it.
  EXPECT_EQ(server.connectionsAccepted(), 1u);
}

// What a redirect does to a request with a body: the method the server must see next, and whether
// the body is sent again.
struct RedirectCase {
  int status;
  const char16_t* method;
  const char* methodAfter;
  bool bodyKept;
};

// Three rules cover the table. A 303 turns each of these methods into GET and drops the body; 301
// and 302 do that to POST alone; 307 and 308 change nothing. So a 302 after POST is followed by an
// empty GET, but after DELETE by a DELETE that carries "payload" again.
TEST_F(TransportTest, RedirectsChangeTheMethodAsBrowsersDo) {
  const RedirectCase cases[] = {
      {301, u"POST", "GET", false},   {302, u"POST", "GET", false},
      {303, u"POST", "GET", false},   {307, u"POST", "POST", true},
      {308, u"POST", "POST", true},   {301, u"PUT", "PUT", true},
      {302, u"PUT", "PUT", true},     {303, u"PUT", "GET", false},
      {307, u"PUT", "PUT", true},     {308, u"PATCH", "PATCH", true},
      {303, u"PATCH", "GET", false},  {302, u"DELETE", "DELETE", true},
      {303, u"DELETE", "GET", false}, {303, u"PURGE", "GET", false},
      {307, u"PURGE", "PURGE", true},
  };

  for (const RedirectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.methodAfter);
    // The server's record grows over all cases, so each case is measured from here: the third
    // starts at 4 requests and must end at 6.
    const size_t before = server.requestCount();
    // Answers are used in the order queued: the redirect for /source, then the 200 for /target.
    server.enqueue(ScriptedResponse::Redirect(c.status, server.url("/target")));
    server.enqueue(ScriptedResponse::Text(200, "ok"));
    ASSERT_EQ(SendBytesTo("/source", c.method, "payload"), 1);
    EXPECT_EQ(client->GetStatusCode(), 200);
    const std::vector<RecordedRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), before + 2);
    const RecordedRequest& followed = requests.back();
    EXPECT_EQ(followed.target, "/target");
    EXPECT_EQ(followed.method, c.methodAfter);
    EXPECT_EQ(followed.body, c.bodyKept ? "payload" : "");
    // Dropping the body must drop its length as well. A GET that still announced the 7 bytes of
    // "payload" would leave the server waiting for them.
    if (!c.bodyKept) {
      EXPECT_EQ(followed.header("Content-Length"), std::nullopt);
    }
  }
}

// The same rules when there is no body to carry. HEAD is the exception to the 303 rule: it stays
// HEAD, while DELETE and OPTIONS become GET, since a GET would bring a body the caller did not ask
// for.
TEST_F(TransportTest, RedirectsOfMethodsWithoutBody) {
  struct Case {
    int status;
    const char16_t* method;
    const char* methodAfter;
  };
  const Case cases[] = {
      {301, u"DELETE", "DELETE"}, {303, u"DELETE", "GET"}, {303, u"OPTIONS", "GET"},
      {302, u"GET", "GET"},       {303, u"GET", "GET"},    {303, u"HEAD", "HEAD"},
      {302, u"HEAD", "HEAD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.methodAfter);
    server.enqueue(ScriptedResponse::Redirect(c.status, "/target"));
    server.enqueue(ScriptedResponse::Text(200, "ok"));
    ASSERT_EQ(Get("/source", c.method), 1);
    EXPECT_EQ(client->GetStatusCode(), 200);
    EXPECT_EQ(server.last().target, "/target");
    EXPECT_EQ(server.last().method, c.methodAfter);
  }
}

// Each hop starts from the method the hop before left behind, not from the caller's. Once the 303
// has made the request a GET, the 301 after it keeps GET and the body does not come back.
TEST_F(TransportTest, AChainOfRedirectsForAMethodThatStaysItself) {
  // PUT -> 307 -> 302 -> 303 (now GET) -> 301 -> final, all on one connection.
  server.enqueue(ScriptedResponse::Redirect(307, "/b"));
  server.enqueue(ScriptedResponse::Redirect(302, "/c"));
  ScriptedResponse seeOther = ScriptedResponse::Redirect(303, "/d");
  // A redirect's body is no response body: not kept, not held against the
  // limit. (A Content-Length above the limit would fail the exchange:
  // libcurl checks announced lengths before it reads.)
  seeOther.body = std::string(5000, 'r');
  seeOther.chunked = true;
  server.enqueue(seeOther);
  server.enqueue(ScriptedResponse::Redirect(301, "/e"));
  ScriptedResponse last = ScriptedResponse::Text(200, "end");
  last.headers.push_back({"X-Last", "1"});
  server.enqueue(last);
  ASSERT_EQ(client->SetResponseLimit(1000), 1);
  ASSERT_EQ(SendBytesTo("/a", u"PUT", "doc"), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  EXPECT_EQ(ResponseBody(), "end");
  EXPECT_EQ(ResponseBlock(), u"Content-Type: text/plain\r\nX-Last: 1\r\nContent-Length: 3");
  const std::vector<RecordedRequest> requests = server.requests();
  // Four redirects and the final answer make five requests. The loop below indexes arrays of five,
  // so another count has to stop the test here.
  ASSERT_EQ(requests.size(), 5u);
  // The 303 is the third answer, so the first three requests are PUT with "doc" and the last two
  // are GET without a body.
  const char* const methods[] = {"PUT", "PUT", "PUT", "GET", "GET"};
  const char* const bodies[] = {"doc", "doc", "doc", "", ""};
  const char* const targets[] = {"/a", "/b", "/c", "/d", "/e"};
  for (size_t i = 0; i < requests.size(); ++i) {
    EXPECT_EQ(requests[i].method, methods[i]) << i;
    EXPECT_EQ(requests[i].body, bodies[i]) << i;
    EXPECT_EQ(requests[i].target, targets[i]) << i;
  }
  EXPECT_EQ(server.connectionsAccepted(), 1u);
}

TEST_F(TransportTest, CredentialsStayWithTheFirstOrigin) {
  // Both servers listen on the same host, so the port alone makes the difference. A check that
  // compared only host names would let the credentials through.
  LoopbackServer other;  // another port: another origin
  for (const char16_t* method : {u"GET", u"POST", u"PUT"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(method)));
    // Request headers stay on the client from one send to the next, as the two sends below rely
    // on, so each round has to clear those of the round before.
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    ASSERT_EQ(client->AddRequestHeader(u"Authorization", u"Bearer secret"), 1);
    ASSERT_EQ(client->AddRequestHeader(u"Cookie", u"session=1"), 1);
    ASSERT_EQ(client->AddRequestHeader(u"X-Plain", u"p"), 1);
    // Within the origin they go along ...
    server.enqueue(ScriptedResponse::Redirect(307, server.url("/same")));
    server.enqueue(ScriptedResponse::Text(200, "same"));
    ASSERT_EQ(SendBytesTo("/start", method, "b"), 1);
    EXPECT_EQ(server.last().target, "/same");
    EXPECT_EQ(server.last().header("Authorization"), "Bearer secret");
    EXPECT_EQ(server.last().header("Cookie"), "session=1");
    // ... but not to another one.
    server.enqueue(ScriptedResponse::Redirect(307, other.url("/elsewhere")));
    other.enqueue(ScriptedResponse::Text(200, "other"));
    ASSERT_EQ(SendBytesTo("/start", method, "b"), 1);
    EXPECT_EQ(ResponseBody(), "other");
    const RecordedRequest request = other.last();
    EXPECT_EQ(request.target, "/elsewhere");
    EXPECT_EQ(request.body, "b");
    EXPECT_EQ(request.header("Authorization"), std::nullopt);
    EXPECT_EQ(request.header("Cookie"), std::nullopt);
    EXPECT_EQ(request.header("X-Plain"), "p");
    // Host is built anew for the address followed; the first server's port must not be carried
    // over.
    EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(other.port()));
  }
}

// Every header whose name says it carries a credential (the set that
// restclient -v masks) stays with the first origin, for every method;
// the others go along.
TEST_F(TransportTest, EveryCredentialHeaderStaysWithTheFirstOrigin) {
  LoopbackServer other;  // another port: another origin
  // The names vary in letter case and in form, down to "apikey" without a hyphen, so a fixed list
  // of the usual headers in their usual spelling would not be enough.
  const char* const credentials[] = {
      "Authorization", "Proxy-Authorization",
      "Cookie",        "X-Api-Key",
      "X-AUTH",        "X-Auth-Token",
      "Api-Key",       "X-Secret",
      "X-Password",    "X-Passwd",
      "Private-Token", "X-Access-Token",
      "x-csrf-token",  "apikey",
  };
  // The counterpart: a transport that dropped all the caller's headers at a change of origin would
  // pass the credential checks but fail on these.
  const char* const others[] = {"X-Plain", "X-Request-Id", "Content-Type", "If-None-Match"};
  for (const char16_t* method : {u"GET", u"POST", u"PUT", u"DELETE", u"PATCH"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(method)));
    ASSERT_EQ(client->RemoveAllRequestHeaders(), 1);
    for (const char* name : credentials) {
      ASSERT_EQ(client->AddRequestHeader(Widen(name).c_str(), u"secret"), 1) << name;
    }
    for (const char* name : others) {
      ASSERT_EQ(client->AddRequestHeader(Widen(name).c_str(), u"plain"), 1) << name;
    }
    server.enqueue(ScriptedResponse::Redirect(307, other.url("/elsewhere")));
    other.enqueue(ScriptedResponse::Text(200, "other"));
    ASSERT_EQ(SendBytesTo("/start", method, "b"), 1);
    EXPECT_EQ(ResponseBody(), "other");
    // Shows that the credentials did reach the first server, so their absence at the other one
    // comes from the redirect and not from headers that were never sent.
    const RecordedRequest first = server.last();
    const RecordedRequest followed = other.last();
    for (const char* name : credentials) {
      EXPECT_EQ(first.header(name), "secret") << name;
      EXPECT_EQ(followed.header(name), std::nullopt) << name;
    }
    for (const char* name : others) {
      EXPECT_EQ(followed.header(name), "plain") << name;
    }
  }
}

// The handler redirects without end, so only the client's own limit stops the loop. The server
// sees the first request and one for each redirect followed, hence the maximum plus one: a limit
// of 5 would give 6 requests. The last redirect is received but not followed.
TEST_F(TransportTest, TooManyRedirectsOfACustomMethod) {
  server.setHandler(
      [](const RecordedRequest&) { return ScriptedResponse::Redirect(307, "/loop"); });
  EXPECT_EQ(SendBytesTo("/loop", u"PUT", "x"), kTransportTooManyRedirects);
  EXPECT_EQ(server.requestCount(), static_cast<size_t>(kTransportMaxRedirects) + 1);
  // Each hop had a status of 307, but none of them is the result, so none is reported.
  EXPECT_EQ(client->GetStatusCode(), 0);
}

// The limit counts the whole chain. The change from DELETE to GET at a 303 must not start the
// count again, or the server would see more requests than the maximum plus one.
TEST_F(TransportTest, TooManyRedirectsAfterA303) {
  server.enqueue(ScriptedResponse::Redirect(303, "/loop"));
  server.setHandler(
      [](const RecordedRequest&) { return ScriptedResponse::Redirect(302, "/loop"); });
  EXPECT_EQ(SendBytesTo("/start", u"DELETE", "x"), kTransportTooManyRedirects);
  EXPECT_EQ(server.requestCount(), static_cast<size_t>(kTransportMaxRedirects) + 1);
}

TEST_F(TransportTest, TooManyRedirects) {
  server.setHandler(
      [](const RecordedRequest&) { return ScriptedResponse::Redirect(302, "/loop"); });
  EXPECT_EQ(Get("/loop"), kTransportTooManyRedirects);
  EXPECT_EQ(server.requestCount(), static_cast<size_t>(kTransportMaxRedirects) + 1);
  EXPECT_EQ(client->GetStatusCode(), 0);
}

// The refusal has its own code, apart from the one for a bad URL given by the caller, since here
// the address came from the server. The sends cover GET, methods that are kept and a POST that a
// 301 would change, so no way of following a redirect skips the check.
TEST_F(TransportTest, RedirectsStayOnHttpAndHttps) {
  server.enqueue(ScriptedResponse::Redirect(302, "file:///etc/passwd"));
  EXPECT_EQ(Get("/to-file"), kTransportRedirectRefused);
  server.enqueue(ScriptedResponse::Redirect(302, "ftp://127.0.0.1/x"));
  EXPECT_EQ(Get("/to-ftp"), kTransportRedirectRefused);
  EXPECT_EQ(client->GetStatusCode(), 0);
  server.enqueue(ScriptedResponse::Redirect(307, "file:///etc/passwd"));
  EXPECT_EQ(SendBytesTo("/custom-to-file", u"PUT", "x"), kTransportRedirectRefused);
  server.enqueue(ScriptedResponse::Redirect(308, "gopher://127.0.0.1/x"));
  EXPECT_EQ(SendBytesTo("/custom-to-gopher", u"PATCH", "x"), kTransportRedirectRefused);
  server.enqueue(ScriptedResponse::Redirect(301, "dict://127.0.0.1/x"));
  EXPECT_EQ(SendBytesTo("/post-to-dict", u"POST", "x"), kTransportRedirectRefused);
  EXPECT_EQ(client->GetStatusCode(), 0);
  // Nothing was asked of anything but the server itself.
  EXPECT_EQ(server.requestCount(), 5u);
}

// There is nowhere to go without a Location, so the 302 counts as the final answer: the send
// succeeds and the caller gets its status and body.
TEST_F(TransportTest, RedirectWithoutLocationIsTheResponse) {
  server.enqueue(ScriptedResponse::Text(302, "no location"));
  ASSERT_EQ(Get("/odd"), 1);
  EXPECT_EQ(client->GetStatusCode(), 302);
  EXPECT_EQ(ResponseBody(), "no location");
}

}  // namespace
}  // namespace RESTClient::test
