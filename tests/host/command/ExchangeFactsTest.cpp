// What -v shows of an exchange that only the components know (each
// redirect followed, the proxy taken), and the limit of redirects; and the
// checks of --cacert and --capath before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "support/LoopbackServer.h"
#include "support/TransportLibrary.h"

namespace RESTClient::test {
namespace {

class RestclientExchangeFacts : public ::testing::Test {
 protected:
  std::string origin() const { return "http://127.0.0.1:" + std::to_string(server.port()); }

  LoopbackServer server;
};

struct FactsCase {
  std::vector<std::string> arguments;
  int exitCode;
  std::string errBlock;  // lines that stderr holds one after the other
  std::string outEnd;    // how stdout ends
};

void ExpectRun(const FactsCase& c, const ProgramResult& result) {
  const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
  EXPECT_EQ(result.exitCode, c.exitCode) << shown;
  EXPECT_NE(result.err.find(c.errBlock), std::string::npos) << shown;
  EXPECT_TRUE(result.out.ends_with(c.outEnd)) << shown;
}

TEST_F(RestclientExchangeFacts, VerboseShowsEachRedirectAndTheLimitIsNamed) {
  std::string tenHops;
  for (int hop = 0; hop < 10; ++hop) tenHops += "* redirected to " + origin() + "/again (302)\n";
  const std::string tooMany =
      "restclient: -110: too many redirects (the server redirected more than 10 times, the limit "
      "for one request; -v shows each redirect)\n";
  struct Row {
    std::vector<ScriptedResponse> answers;  // empty: redirects without end
    FactsCase run;
  };
  const Row rows[] = {
      {{ScriptedResponse::Redirect(302, "/second?api_key=k3y&page=2"),
        ScriptedResponse::Redirect(303, origin() + "/third"), ScriptedResponse::Text(200, "done")},
       {{"-v", "-i", server.url("/first")},
        0,
        "> GET " + origin() + "/first\n* redirected to " + origin() +
            "/second?api_key=\xE2\x80\xA6&page=2 (302)\n* redirected to " + origin() +
            "/third (303)\n< HTTP 200 OK\n",
        "\n\ndone"}},
      {{}, {{server.url("/start")}, 3, tooMany, ""}},
      {{},
       {{"-v", server.url("/start")}, 3, "> GET " + origin() + "/start\n" + tenHops + tooMany, ""}},
  };
  for (const Row& row : rows) {
    server.setDefaultResponse(ScriptedResponse::Redirect(302, "/again"));
    for (const ScriptedResponse& answer : row.answers) server.enqueue(answer);
    const ProgramResult result = RunRestclient(row.run.arguments);
    ExpectRun(row.run, result);
    if (row.answers.empty()) {
      // The message alone, or with -v the request line and ten hops before it.
      EXPECT_EQ(LineCount(result.err), row.run.arguments.size() == 1 ? 1u : 12u);
    }
  }
}

TEST_F(RestclientExchangeFacts, VerboseShowsTheProxyTakenFromTheEnvironment) {
  if (kOnWinHttp) GTEST_SKIP() << "WinHTTP takes the system's proxy, not http_proxy";
  // The loopback server is the "proxy": the request reaches it in absolute form.
  const std::string proxy = "http://scout:hush@127.0.0.1:" + std::to_string(server.port());
  RunSettings settings;
  settings.environment = {"http_proxy=" + proxy, "no_proxy=intranet.example"};
  server.enqueue(ScriptedResponse::Text(200, "proxied"));
  const FactsCase c{{"-v", "-i", "http://origin.example/page"},
                    0,
                    "> GET http://origin.example/page\n"
                    "* no_proxy: intranet.example (hosts reached without a proxy)\n"
                    "* proxy http://scout:\xE2\x80\xA6@127.0.0.1:" +
                        std::to_string(server.port()) + " (from http_proxy)\n< HTTP 200 OK\n",
                    "\n\nproxied"};
  ExpectRun(c, RunRestclient(c.arguments, settings));
  EXPECT_EQ(server.last().target, "http://origin.example/page");
  EXPECT_EQ(server.last().header("Host"), "origin.example");
}

TEST_F(RestclientExchangeFacts, CaOptionsAreCheckedBeforeAnythingIsSent) {
  const TempFile file("not a certificate\n");
  const TempFolder folder;
  const std::string missing = folder.path().string() + "/missing.pem";
#ifdef _WIN32
  const std::string refusedHere =
      " is not available on Windows: the transport (WinHTTP) trusts the certificates of the "
      "system's store only; add the CA there (certutil -addstore Root FILE)\n";
  const FailureCase cases[] = {
      {{"--cacert", file.path(), server.url("/")}, 2, "--cacert" + refusedHere},
      {{"--capath", folder.path().string(), server.url("/")}, 2, "--capath" + refusedHere},
  };
#else
  const FailureCase cases[] = {
      {{"--cacert", missing, server.url("/")}, 2, "--cacert '" + missing + "': no such file\n"},
      {{"--capath", missing, server.url("/")}, 2, "--capath '" + missing + "': no such folder\n"},
      {{"--cacert", folder.path().string(), server.url("/")},
       2,
       "--cacert '" + folder.path().string() +
           "' is a folder; a folder of certificates goes with --capath\n"},
      {{"--capath", file.path(), server.url("/")},
       2,
       "--capath '" + file.path() +
           "' is no folder; a file of PEM certificates goes with --cacert\n"},
      {{"--cacert", "", server.url("/")},
       2,
       "--cacert needs the name of a file of PEM certificates"},
  };
#endif
  for (const FailureCase& c : cases) ExpectFailure(c, RunRestclient(c.arguments));
  EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace RESTClient::test
