// The client's own bearer token: from --bearer-file, RESTCLIENT_BEARER_TOKEN
// or --bearer (with a warning), into the Authorization header; a token that
// the module refuses, and one that the server refuses (-10).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "Quoted.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "TokenArguments.h"

namespace RESTClient::test {
namespace {

using host::Quoted;

// Runs restclient against the fixture's server and checks both ends: the exit code, stdout and
// stderr of the run, and the requests that the server recorded. The first two tests look for the
// right token in the Authorization header, the last one for the right failure. The server keeps
// its record from run to run within a test, so the cases read the newest request or count them in
// all.
constexpr const char* kVisibleWarning =
    "restclient: warning: --bearer shows the token to every user of this machine (in the "
    "process list); give it with --bearer-file F or RESTCLIENT_BEARER_TOKEN\n";

class RestclientBearer : public ::testing::Test {
 protected:
  // Made anew for each test, so its record of requests starts out empty.
  AuthorizationServer server;
  SecretFiles files;
};

TEST_F(RestclientBearer, TheTokenComesFromAFileTheEnvironmentOrTheArgument) {
  const std::string token = kStaticToken;
  // Only the first line is the token, and its CR goes with the LF: a CR left on would break the
  // comparison with the header below.
  const TempFile crlf(token + "\r\nsecond line\n");
  const TempFile noLineEnd(token);
  const std::string fromEnvironment = "RESTCLIENT_BEARER_TOKEN=" + token;
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    // All of stderr, compared exactly: an empty string also demands that no warning is printed, as
    // for a file or the environment.
    std::string err;
  };
  const Case cases[] = {
      {{"--bearer-file", files.staticToken.path()}, {}, ""},
      {{"--bearer-file", crlf.path()}, {}, ""},
      {{"--bearer-file=" + noLineEnd.path()}, {}, ""},
      {{}, {fromEnvironment}, ""},
      // The file wins over the environment.
      {{"--bearer-file", files.staticToken.path()}, {"RESTCLIENT_BEARER_TOKEN=stale"}, ""},
      {{"--bearer", token}, {}, kVisibleWarning},
  };
  for (const Case& c : cases) {
    RunSettings settings;
    settings.environment = c.environment;
    const ProgramResult result =
        RunRestclient(Joined(c.arguments, {server.url("/items")}), settings);
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, kItemsJson);
    EXPECT_EQ(result.err, c.err);
    // The newest request is this case's own, as each run adds to the same record.
    EXPECT_EQ(server.resourceRequests().back().header("Authorization"), "Bearer " + token);
  }
}

// With both an environment token and client credentials given, the request must carry the token
// that the server issued, not kStaticToken.
TEST_F(RestclientBearer, TheEnvironmentsTokenStaysOutOfTokenRequests) {
  RunSettings settings;
  settings.environment = {std::string("RESTCLIENT_BEARER_TOKEN=") + kStaticToken};
  const ProgramResult result = RunRestclient(
      Joined(ClientCredentialsOptions(server, files), {server.url("/items")}), settings);
  EXPECT_EQ(result.exitCode, 0) << Shown(result);
  EXPECT_EQ(server.resourceRequests().back().header("Authorization"),
            "Bearer " + server.lastToken());
}

TEST_F(RestclientBearer, ARefusedTokenEndsTheRun) {
  const TempFile expired("expired-token\n");
  const TempFile withSemicolon("abc;def\n");
  // The second line must not stand in for the empty first one.
  const TempFile empty("\nsecond line\n");
  struct Case {
    FailureCase failure;
    std::vector<std::string> environment;
    // Stays empty except with -i, where the head of the 401 is printed although the run fails; the
    // 25 bytes of its body are not.
    std::string out;
  };
  const Case cases[] = {
      {{{"--bearer-file", expired.path(), server.url("/items")},
        6,
        "-10: the server refused the bearer token (401) (it may have expired; check the token "
        "of --bearer-file, --bearer or RESTCLIENT_BEARER_TOKEN)\n"},
       {},
       ""},
      {{{"-i", server.url("/refusing")}, 6, "-10: the server refused the bearer token (401)"},
       {std::string("RESTCLIENT_BEARER_TOKEN=") + kStaticToken},
       "HTTP 401 Unauthorized\nContent-Type: application/json\nWWW-Authenticate: Bearer "
       "error=\"invalid_token\"\nContent-Length: 25\n\n"},
      {{{"--bearer-file", withSemicolon.path(), server.url("/items")},
        2,
        "the bearer token of --bearer-file " + Quoted(withSemicolon.path()) +
            " is refused: a token may not hold CR, LF or ';'\n"},
       {},
       ""},
      {{{server.url("/items")},
        2,
        "the bearer token of RESTCLIENT_BEARER_TOKEN is refused: a token may not hold CR, LF "
        "or ';'\n"},
       {"RESTCLIENT_BEARER_TOKEN=a;b"},
       ""},
      {{{"--bearer-file", empty.path(), server.url("/items")},
        2,
        "--bearer-file " + Quoted(empty.path()) + ": the first line is empty\n"},
       {},
       ""},
      {{{"--bearer-file", "/nonexistent/token", server.url("/items")},
        2,
        "cannot open --bearer-file '/nonexistent/token': No such file or directory\n"},
       {},
       ""},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    RunSettings settings;
    settings.environment = c.environment;
    const ProgramResult result = RunRestclient(c.failure.arguments, settings);
    ExpectFailure(c.failure, result);
    EXPECT_EQ(result.out, c.out);
    // Exit code 2 means refused before sending. The first two cases end with 6 and raise the total
    // to 1 and 2; the four usage errors after them must leave it at 2.
    if (c.failure.exitCode != 2) ++sent;
    EXPECT_EQ(server.resourceRequests().size(), sent) << "a usage error sends nothing";
  }
}

}  // namespace
}  // namespace RESTClient::test
