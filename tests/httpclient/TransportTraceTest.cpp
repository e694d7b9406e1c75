// What the transport tells the trace file (trace/TraceFacts.h) of its
// exchanges: each redirect followed, in order and masked, and the proxy
// taken from the environment; nothing at all for an object made while no
// trace file is named.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TransportFixture.h"
#include "support/Environment.h"
#include "support/TraceCapture.h"
#include "support/TransportLibrary.h"

namespace RESTClient::test {
namespace {

class TransportTrace : public ::testing::Test {
 protected:
  // A transport object made now, as the environment is.
  IHttpClient* MakeClient() {
    IHttpClient* made = TransportFactory()();
    EXPECT_NE(made, nullptr);
    return made;
  }

  int32_t Get(IHttpClient& client, const std::string& url) {
    return client.SendNoBody(u"GET", Widen(url).c_str());
  }

  // Three hops on the loopback server, the second through a URL with
  // credentials in it, then the final answer.
  void ScriptRedirects() {
    server.enqueue(ScriptedResponse::Redirect(302, "/second?token=t0p&page=2"));
    server.enqueue(ScriptedResponse::Redirect(
        307, "http://user:pa55@127.0.0.1:" + std::to_string(server.port()) + "/third"));
    server.enqueue(ScriptedResponse::Redirect(301, server.url("/final")));
    server.enqueue(ScriptedResponse::Text(200, "done"));
  }

  LoopbackServer server;
};

TEST_F(TransportTrace, EachRedirectFollowedIsToldInOrderWithItsSecretsMasked) {
  const TraceCapture capture;
  IHttpClient* client = MakeClient();
  ASSERT_NE(client, nullptr);
  ScriptRedirects();
  ASSERT_EQ(Get(*client, server.url("/first")), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  const std::string origin = "http://127.0.0.1:" + std::to_string(server.port());
  const std::vector<std::string> expected{
      "302 " + origin + "/second?token=\xE2\x80\xA6&page=2",
      "307 http://user:\xE2\x80\xA6@127.0.0.1:" + std::to_string(server.port()) + "/third",
      "301 " + origin + "/final"};
  EXPECT_EQ(capture.texts(trace::kRedirectFact), expected);
  // A send without redirects adds no hop.
  server.enqueue(ScriptedResponse::Text(200, "plain"));
  ASSERT_EQ(Get(*client, server.url("/plain")), 1);
  EXPECT_EQ(capture.texts(trace::kRedirectFact).size(), 3u);
  client->DestroyClient();
}

TEST_F(TransportTrace, TooManyRedirectsTellTheOnesFollowed) {
  const TraceCapture capture;
  IHttpClient* client = MakeClient();
  ASSERT_NE(client, nullptr);
  server.setDefaultResponse(ScriptedResponse::Redirect(302, "/again"));
  EXPECT_EQ(Get(*client, server.url("/start")), kTransportTooManyRedirects);
  EXPECT_EQ(capture.texts(trace::kRedirectFact).size(),
            static_cast<size_t>(kTransportMaxRedirects));
  client->DestroyClient();
}

TEST_F(TransportTrace, AnObjectMadeWithoutATraceFileTellsNothing) {
  IHttpClient* client = MakeClient();
  ASSERT_NE(client, nullptr);
  const TraceCapture capture;  // named only after the object was made
  ScriptRedirects();
  ASSERT_EQ(Get(*client, server.url("/first")), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  EXPECT_FALSE(capture.written());
  client->DestroyClient();
}

TEST_F(TransportTrace, ATraceFileThatCannotBeWrittenChangesNoResult) {
  const TraceCapture capture;
  // A folder in the file's place: every fact fails to be written.
  std::filesystem::create_directory(capture.path());
  IHttpClient* client = MakeClient();
  ASSERT_NE(client, nullptr);
  ScriptRedirects();
  EXPECT_EQ(Get(*client, server.url("/first")), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
  EXPECT_EQ(server.requestCount(), 4u);
  client->DestroyClient();
  std::filesystem::remove(capture.path());
}

// libcurl takes the proxy from the environment; WinHTTP from the system's
// settings.
TEST_F(TransportTrace, TheProxyTakenFromTheEnvironmentIsTold) {
  if (kOnWinHttp) GTEST_SKIP() << "WinHTTP takes the system's proxy, not http_proxy";
  const TraceCapture capture;
  IHttpClient* client = MakeClient();
  ASSERT_NE(client, nullptr);
  const std::string proxy = "http://agent:s3cret@127.0.0.1:" + std::to_string(server.port());
  SetEnvironment("http_proxy", proxy.c_str());
  SetEnvironment("no_proxy", "elsewhere.example");
  server.enqueue(ScriptedResponse::Text(200, "via the proxy"));
  const int32_t result = Get(*client, "http://origin.example/page");
  UnsetEnvironment("http_proxy");
  UnsetEnvironment("no_proxy");
  ASSERT_EQ(result, 1);
  // The "proxy" is the loopback server: the request came in absolute form.
  EXPECT_EQ(server.last().target, "http://origin.example/page");
  const std::vector<std::string> proxies{"http_proxy http://agent:\xE2\x80\xA6@127.0.0.1:" +
                                         std::to_string(server.port())};
  EXPECT_EQ(capture.texts(trace::kProxyFact), proxies);
  EXPECT_EQ(capture.texts(trace::kNoProxyFact),
            std::vector<std::string>{"no_proxy elsewhere.example"});
  client->DestroyClient();
}

}  // namespace
}  // namespace RESTClient::test
