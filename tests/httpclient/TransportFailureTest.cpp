// Failures: each kind has its own value, and a failed send leaves no
// response behind. Options and their refused values.
#include <chrono>
#include <iterator>

#include "TransportFixture.h"
#include "support/Environment.h"
#include "support/HostileServer.h"

namespace RESTClient::test {
namespace {

using Clock = std::chrono::steady_clock;

// SucceedOnce gives the client a status, a header and a body to lose, and ExpectNoResponse checks
// that none is left. Without the first step, a client that never had a response could pass as
// well.
class FailureTest : public TransportTest {
 protected:
  // A successful exchange first, so that the test can see it is forgotten.
  void SucceedOnce() {
    ScriptedResponse response = ScriptedResponse::Text(200, "earlier");
    response.headers.push_back({"X-Earlier", "1"});
    server.enqueue(response);
    // A fatal assertion in a helper leaves only the helper: the calling test is marked failed but
    // runs on.
    ASSERT_EQ(Get("/earlier"), 1);
    ASSERT_EQ(client->GetStatusCode(), 200);
  }

  // The getters still succeed and hand out empty values; only the header lookup returns an error
  // code, which ResponseHeader turns into the "<absent N>" text compared here.
  void ExpectNoResponse() {
    EXPECT_EQ(client->GetStatusCode(), 0);
    EXPECT_EQ(StatusText(), u"");
    EXPECT_EQ(ResponseBlock(), u"");
    EXPECT_EQ(ResponseHeader(u"X-Earlier"),
              u"<absent " + Widen(std::to_string(kTransportHeaderNotFound)) + u">");
    EXPECT_EQ(ResponseBody(), "");
  }
};

TEST_F(FailureTest, TooLargeWithContentLength) {
  SucceedOnce();
  ASSERT_EQ(client->SetResponseLimit(100), 1);
  server.enqueue(ScriptedResponse::Text(200, std::string(101, 'x')));
  EXPECT_EQ(Get("/large"), kTransportTooLarge);
  ExpectNoResponse();
}

TEST_F(FailureTest, TooLargeWithoutContentLength) {
  SucceedOnce();
  ASSERT_EQ(client->SetResponseLimit(1000), 1);
  // Neither a chunked body nor one that ends with the connection announces its length, so the
  // limit of 1000 can only be noticed while the 5000 bytes arrive.
  ScriptedResponse chunked = ScriptedResponse::Text(200, std::string(5000, 'x'));
  chunked.chunked = true;
  server.enqueue(chunked);
  EXPECT_EQ(Get("/chunked"), kTransportTooLarge);
  ExpectNoResponse();

  ScriptedResponse untilClose = ScriptedResponse::Text(200, std::string(5000, 'y'));
  untilClose.omitContentLength = true;
  server.enqueue(untilClose);
  EXPECT_EQ(Get("/eof"), kTransportTooLarge);
  ExpectNoResponse();
}

// The limit is inclusive: 1000 bytes pass a limit of 1000, first without an announced length and
// then with one. The second body uses another letter, so a leftover of the first would show.
TEST_F(FailureTest, ABodyOfExactlyTheLimitIsAccepted) {
  ASSERT_EQ(client->SetResponseLimit(1000), 1);
  ScriptedResponse chunked = ScriptedResponse::Text(200, std::string(1000, 'x'));
  chunked.chunked = true;
  server.enqueue(chunked);
  ASSERT_EQ(Get("/exact"), 1);
  EXPECT_EQ(ResponseBody().size(), 1000u);
  server.enqueue(ScriptedResponse::Text(200, std::string(1000, 'y')));
  ASSERT_EQ(Get("/exact"), 1);
  EXPECT_EQ(ResponseBody(), std::string(1000, 'y'));
}

TEST_F(FailureTest, TimeOut) {
  SucceedOnce();
  ASSERT_EQ(client->SetOptionB(1), 1);
  ScriptedResponse slow = ScriptedResponse::Text(200, "late");
  slow.delay = std::chrono::seconds(3);
  server.enqueue(slow);
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(Get("/slow"), kTransportTimedOut);
  const auto elapsed = Clock::now() - start;
  // The lower bound shows that the send waited for its limit of one second. The upper one lies
  // below the server's delay of 3 s, so the send cannot have waited for the answer.
  EXPECT_GE(elapsed, std::chrono::milliseconds(900));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2500));
  ExpectNoResponse();
  // No limit again: the next slow answer arrives.
  ASSERT_EQ(client->SetOptionB(0), 1);
  // 1200 ms is longer than the earlier limit of one second, so an answer here proves that 0
  // removed it.
  slow.delay = std::chrono::milliseconds(1200);
  server.enqueue(slow);
  EXPECT_EQ(Get("/slow"), 1);
  EXPECT_EQ(ResponseBody(), "late");
}

TEST_F(FailureTest, TheTimeOutCoversEveryRedirect) {
  ASSERT_EQ(client->SetOptionB(1), 1);
  server.setHandler([](const RecordedRequest&) {
    // Each hop takes 400 ms, well within one second, so a limit that started afresh at each
    // redirect would not expire. Counted over the whole send, it runs out during the third hop,
    // between 800 and 1200 ms.
    ScriptedResponse redirect = ScriptedResponse::Redirect(307, "/again");
    redirect.delay = std::chrono::milliseconds(400);
    return redirect;
  });
  for (const char16_t* method : {u"GET", u"PUT"}) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(method)));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(SendBytesTo("/slow-redirects", method, "x"), kTransportTimedOut);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    EXPECT_LT(elapsed, std::chrono::milliseconds(1500));
  }
}

TEST_F(FailureTest, ConnectRefused) {
  SucceedOnce();
  const RefusingPort refusing;
  // A numeric address needs no name lookup, so the connect is the step that fails.
  const std::string url = "http://127.0.0.1:" + std::to_string(refusing.port()) + "/";
  EXPECT_EQ(client->SendNoBody(u"GET", Widen(url).c_str()), kTransportConnectFailed);
  ExpectNoResponse();
}

// Names under "invalid" are refused without a lookup, so this test sends
// nothing to any resolver.
TEST_F(FailureTest, NameThatDoesNotResolve) {
  // The last label decides, whatever its case, and a final dot or a port does not hide it.
  for (const char16_t* url :
       {u"http://no-such-host.invalid/", u"https://INVALID./x", u"http://a.b.Invalid:8080/"}) {
    SucceedOnce();
    EXPECT_EQ(client->SendNoBody(u"GET", url), kTransportDnsFailed);
    ExpectNoResponse();
  }
}

// Sets proxy variables for one test and takes them away again.
class ScopedProxy {
 public:
  explicit ScopedProxy(const std::string& url) {
    SetEnvironment("http_proxy", url.c_str());
    SetEnvironment("https_proxy", url.c_str());
    // Keeps requests to the loopback server off the proxy, so that SucceedOnce does not add to the
    // proxy's counts.
    SetEnvironment("no_proxy", "127.0.0.1");
  }
  // Removes the variables instead of restoring earlier values; IsolateEnvironment has cleared them
  // before the first client is made.
  ~ScopedProxy() {
    UnsetEnvironment("http_proxy");
    UnsetEnvironment("https_proxy");
    UnsetEnvironment("no_proxy");
  }
  // A copy would unset the variables at its own end while the original is still in use.
  ScopedProxy(const ScopedProxy&) = delete;
  ScopedProxy& operator=(const ScopedProxy&) = delete;
};

// However the URL spells the host: in any case, with user info or a port,
// percent-encoded (libcurl decodes host names), and for every method. With
// the loopback server as the proxy, a request that went anywhere would
// reach it.
TEST_F(FailureTest, NamesUnderInvalidHoweverTheUrlSpellsThem) {
  // Declared before the variables that point to it, so it is destroyed after they are gone.
  LoopbackServer proxy;
  const ScopedProxy proxied(proxy.url());
  // Once decoded, %69 is "i", %61 is "a" and %2e is a final dot, so the encoded hosts end in
  // "invalid" too.
  const char16_t* const urls[] = {
      u"http://no-such-host.invalid/",       u"http://x.InVaLiD/",
      u"http://user:pw@host.invalid/",       u"http://%69nvalid/",
      u"http://a.inv%61lid./x?q=1",          u"http://host.invalid%2e/",
      u"http://host.invalid:81/a/b",         u"http://invalid?q=%20",
      u"HTTPS://DEEP.SUB.INVALID/path#frag",
  };
  for (const char16_t* url : urls) {
    SCOPED_TRACE(::testing::PrintToString(std::u16string(url)));
    for (const char16_t* method : {u"GET", u"PUT", u"PURGE"}) {
      SucceedOnce();
      EXPECT_EQ(client->SendNoBody(method, url), kTransportDnsFailed);
      ExpectNoResponse();
    }
  }
  // Connections are counted as well as requests, to catch one that was opened but carried no
  // complete request.
  EXPECT_EQ(proxy.requestCount(), 0u);
  EXPECT_EQ(proxy.connectionsAccepted(), 0u);
  EXPECT_EQ(server.requestCount(), std::size(urls) * 3);  // SucceedOnce, directly
}

// "invalid" elsewhere in a URL names no host: those requests are sent.
TEST_F(FailureTest, InvalidOutsideTheHostNameIsSent) {
  const std::string paths[] = {"/invalid", "/x.invalid", "/a?host=b.INVALID", "/%69nvalid",
                               "/p#.invalid"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ASSERT_EQ(Get(path), 1);
    EXPECT_EQ(client->GetStatusCode(), 200);
  }
  EXPECT_EQ(server.requestCount(), std::size(paths));
}

// A redirect that this backend follows itself (methods other than GET,
// HEAD and POST) to a name under "invalid" fails the same way.
TEST_F(FailureTest, ARedirectToANameUnderInvalid) {
  server.enqueue(ScriptedResponse::Redirect(307, "http://elsewhere.invalid/x"));
  // There is no earlier exchange here: the response that must not remain is the 307 itself, so the
  // status has to be 0.
  EXPECT_EQ(SendBytesTo("/start", u"PUT", "b"), kTransportDnsFailed);
  EXPECT_EQ(server.requestCount(), 1u);
  ExpectNoResponse();
}

TEST_F(FailureTest, TlsHandshakeWithAPlainHttpServer) {
  SucceedOnce();
  // Should both sides wait for each other during the handshake, the send ends after 10 s with
  // another result instead of hanging the test.
  ASSERT_EQ(client->SetOptionB(10), 1);
  const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/";
  EXPECT_EQ(client->SendNoBody(u"GET", Widen(url).c_str()), kTransportTlsFailed);
  ExpectNoResponse();
}

TEST_F(FailureTest, ServerClosesWithoutAnswer) {
  SucceedOnce();
  // A handler answers each request this way, a retry included. One queued hang-up would not do:
  // SucceedOnce leaves a kept connection, and a request that dies on it is sent again.
  server.setHandler([](const RecordedRequest&) {
    ScriptedResponse hangUp;
    hangUp.closeWithoutAnswer = true;
    return hangUp;
  });
  EXPECT_EQ(Get("/hang-up"), kTransportConnectionLost);
  ExpectNoResponse();
}

TEST_F(FailureTest, AKeptConnectionThatDiesUnansweredIsRetriedOnANewOne) {
  SucceedOnce();
  ScriptedResponse hangUp;
  hangUp.closeWithoutAnswer = true;
  // The queue is used up in order: the hang-up meets the request on the kept connection, the
  // second answer meets the retry. That makes two connections, one from SucceedOnce and one for
  // the retry.
  server.enqueue(hangUp);
  server.enqueue(ScriptedResponse::Text(200, "second try"));
  ASSERT_EQ(Get("/retried"), 1);
  EXPECT_EQ(ResponseBody(), "second try");
  EXPECT_EQ(server.connectionsAccepted(), 2u);
}

TEST_F(FailureTest, BodyCutShort) {
  SucceedOnce();
  ScriptedResponse shortBody = ScriptedResponse::Text(200, "only ten b");
  // Announces 100 bytes where the text has 10. Closing the connection afterwards is what ends the
  // exchange; otherwise the client would wait for the other 90.
  shortBody.headers.push_back({"Content-Length", "100"});
  shortBody.closeAfterAnswer = true;
  server.enqueue(shortBody);
  EXPECT_EQ(Get("/cut"), kTransportConnectionLost);
  ExpectNoResponse();
}

TEST_F(FailureTest, ARefusedSendForgetsThePreviousResponseToo) {
  SucceedOnce();
  // The blank makes the method invalid. The old response must be dropped on this error path too,
  // not only once a request is under way.
  EXPECT_EQ(Get("/x", u"BAD METHOD"), kTransportInvalidArgument);
  ExpectNoResponse();
}

TEST_F(FailureTest, OptionValues) {
  for (int32_t value :
       {kTlsMinimumDefault, kTlsMinimum10, kTlsMinimum11, kTlsMinimum12, kTlsMinimum13}) {
    EXPECT_EQ(client->SetOptionA(value), 1) << value;
  }
  for (int32_t value : {-1, 1, 9, 14, 100, 0x7FFFFFFF}) {
    EXPECT_EQ(client->SetOptionA(value), kTransportInvalidArgument) << value;
  }
  EXPECT_EQ(client->SetOptionB(0), 1);
  EXPECT_EQ(client->SetOptionB(600), 1);
  EXPECT_EQ(client->SetOptionB(-1), kTransportInvalidArgument);
  EXPECT_EQ(client->SetResponseLimit(1), 1);
  EXPECT_EQ(client->SetResponseLimit(0xFFFFFFFFu), 1);
  // Unlike SetOptionB, where 0 means no limit, a response limit of 0 is refused; the accepted
  // values start at 1.
  EXPECT_EQ(client->SetResponseLimit(0), kTransportInvalidArgument);
}

TEST_F(FailureTest, RefusedOptionValuesChangeNothing) {
  ASSERT_EQ(client->SetResponseLimit(100), 1);
  ASSERT_EQ(client->SetResponseLimit(0), kTransportInvalidArgument);
  // 150 bytes lie above the limit of 100, so the send would succeed if the refused 0 had lifted
  // it.
  server.enqueue(ScriptedResponse::Text(200, std::string(150, 'x')));
  EXPECT_EQ(Get("/still-limited"), kTransportTooLarge);

  ASSERT_EQ(client->SetResponseLimit(1000), 1);
  ASSERT_EQ(client->SetOptionB(1), 1);
  // Had -5 replaced the one second, the answer would arrive after 3 s and the send would return 1.
  ASSERT_EQ(client->SetOptionB(-5), kTransportInvalidArgument);
  ScriptedResponse slow = ScriptedResponse::Text(200, "late");
  slow.delay = std::chrono::seconds(3);
  server.enqueue(slow);
  EXPECT_EQ(Get("/still-timed"), kTransportTimedOut);

  // A TLS minimum applies to https only: plain http goes on working.
  ASSERT_EQ(client->SetOptionB(10), 1);
  ASSERT_EQ(client->SetOptionA(kTlsMinimum13), 1);
  ASSERT_EQ(client->SetOptionA(99), kTransportInvalidArgument);
  server.enqueue(ScriptedResponse::Text(200, "plain"));
  EXPECT_EQ(Get("/plain"), 1);
}

}  // namespace
}  // namespace RESTClient::test
