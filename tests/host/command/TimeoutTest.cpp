// --timeout and --connect-timeout reach the transport: a fraction is
// rounded up to the whole seconds it takes (the token exchange's too, from
// --timeout), and a connect that the server never completes, to the server
// or to the token endpoint, gives up after --connect-timeout whatever
// RESTCLIENT_CONNECT_TIMEOUT says.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TokenArguments.h"
#include "support/FullBacklogPort.h"
#include "support/LoopbackServer.h"

namespace RESTClient::test {
namespace {

constexpr const char* kTimedOut =
    "-104: the exchange timed out (the server did not answer in time; allow more with "
    "--timeout, or for connecting with --connect-timeout)";

TEST(RestclientTimeout, AFractionOfASecondIsRoundedUpToWholeSeconds) {
  LoopbackServer server;
  ScriptedResponse late = ScriptedResponse::Text(200, "late");
  late.delay = std::chrono::seconds(20);
  server.setDefaultResponse(late);
  // 0.5 s goes to the transport as 1 s: far less than the answer's delay.
  const FailureCase c{{"--timeout", "0.5", server.url("/slow")}, 3, kTimedOut};
  const ProgramResult result = RunRestclient(c.arguments);
  ExpectFailure(c, result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST(RestclientTimeout, TheTokenExchangeTakesTheRoundedTimeoutToo) {
  AuthorizationServer server;
  const SecretFiles files;
  const FailureCase c{Joined(ClientCredentialsOptions(server, files),
                             {"--token", "--scope", "slow", "--timeout", "0.25"}),
                      3, "-424: "};
  const ProgramResult result = RunRestclient(c.arguments);
  ExpectFailure(c, result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(server.tokenRequests().size(), 1u);
}

TEST(RestclientTimeout, ConnectingGivesUpAfterTheConnectTimeout) {
#if defined(_WIN32)
  GTEST_SKIP() << "the full accept queue that keeps a connect waiting is Linux's";
#else
  const FullBacklogPort port;
  const SecretFiles files;
  // The variable alone would wait a day, the test's child limit first.
  RunSettings settings;
  settings.environment = {"RESTCLIENT_CONNECT_TIMEOUT=86400"};
  const FailureCase cases[] = {
      {{"--connect-timeout", "0.5", port.url()}, 3, kTimedOut},
      {{"--connect-timeout", "1", port.url()}, 3, kTimedOut},
      // Connecting to the token endpoint takes the same limit.
      {{"--connect-timeout", "1", "--token", "--token-url", port.url("/token"), "--client-id",
        kClientId, "--client-secret-file", files.clientSecret.path()},
       3,
       "-424: the token exchange timed out (the token endpoint did not answer in time; allow "
       "more with --timeout, or for connecting with --connect-timeout)"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments, settings);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
#endif
}

}  // namespace
}  // namespace RESTClient::test
