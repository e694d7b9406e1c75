// Secrets never show: not in stdout or stderr of any run, successful or
// not, with -v or without (an access token only where --token prints it),
// and never taken from a plain argument.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TempFile.h"
#include "TokenArguments.h"

namespace RESTClient::test {
namespace {

// The part that every token of the endpoint ends with.
constexpr const char* kIssuedTokenMark = "-Qm8x";

// Each secret has a text of its own, so a failure names the one that was shown.
constexpr const char* kWrongPassword = "wrong-pw-31";
constexpr const char* kExpiredToken = "expired-tk-77";
constexpr const char* kEnvironmentSecret = "env-secret-zz";
// Given in RESTCLIENT_BEARER_TOKEN, this value must end the run with exit code 2, whereas
// kExpiredToken in the same variable reaches the server and ends with 6.
constexpr const char* kRefusedToken = "bad;token-xx";
// Used only where a secret stands as a plain argument, so the list of secrets in NoRunShowsASecret
// leaves it out.
constexpr const char* kArgumentSecret = "argument-secret-5";

// GoogleTest builds a new fixture for each test, so the server's record of requests starts empty
// in each, but it grows over the runs within one test.
class RestclientSecrets : public ::testing::Test {
 protected:
  AuthorizationServer server;
  SecretFiles files;
};

// Searches stdout and stderr separately for each secret as a plain substring. The secrets must not
// be empty, since an empty string is found in any text and would fail every run. The checks do not
// stop the test, so one run can report several secrets.
void ExpectNoneShown(const ProgramResult& result, const std::vector<std::string>& secrets,
                     const std::string& run) {
  for (const std::string& secret : secrets) {
    EXPECT_EQ(result.out.find(secret), std::string::npos) << run << ": " << secret << " shown";
    EXPECT_EQ(result.err.find(secret), std::string::npos) << run << ": " << secret << " shown";
  }
}

// Runs a table of command lines twice, without and with -v, and checks the exit code and both
// streams after each run. A new way to pass a credential needs a row here, and its value needs an
// entry in the secrets list.
TEST_F(RestclientSecrets, NoRunShowsASecret) {
  const TempFile wrongPassword(std::string(kWrongPassword) + "\n");
  const TempFile expired(std::string(kExpiredToken) + "\n");
  // The byte 0xFF occurs in no valid UTF-8. The real client secret follows it, so an error message
  // that quoted the file's content would be caught.
  const TempFile notUtf8("\xFF" + std::string(kClientSecret) + "\n");
  // Lives until the test ends, so its URL can be used by the runs of both passes.
  const ClosedPort closed;
  const std::vector<std::string> credentials = ClientCredentialsOptions(server, files);
  const std::string staticHeader = std::string("Authorization: Bearer ") + kStaticToken;
  struct Case {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int exitCode;
    bool printsToken = false;  // --token: stdout holds the access token
  };
  // Options appended after the credentials have to win over the same option given earlier: the
  // rows with closed.url() count on the second --token-url being used. The same unreachable token
  // endpoint ends with 4 when a resource was asked for and with 3 when --token asked for the token
  // itself. Rows that end with 2 cover bad input and options that exclude each other, where the
  // message is most tempted to quote a value.
  const Case cases[] = {
    {Joined({"--token"}, credentials), {}, 0, true},
    {Joined({"--token"}, PasswordOptions(server, files)), {}, 0, true},
    {Joined({"--token", "--client-auth", "body"}, credentials), {}, 0, true},
    {Joined(PasswordOptions(server, files),
            {"--password-file", wrongPassword.path(), server.url("/items")}),
     {},
     4},
    {Joined({"--token"},
            Joined(PasswordOptions(server, files), {"--password-file", wrongPassword.path()})),
     {},
     4},
    {Joined(credentials, {"-i", server.url("/items")}), {}, 0},
    {Joined(credentials, {"--table", server.url("/items")}), {}, 0},
    {Joined(credentials, {"--json", server.url("/items")}), {}, 0},
    {Joined(credentials, {server.url("/refusing")}), {}, 6},
    {Joined(credentials, {"--token-url", closed.url(), server.url("/items")}), {}, 4},
    {Joined({"--token"}, Joined(credentials, {"--token-url", closed.url()})), {}, 3},
    {Joined(credentials, {"--client-secret-file", notUtf8.path(), server.url("/items")}), {}, 2},
    {{"--token", "--token-url", server.url("/token"), "--client-id", kClientId},
     {std::string("RESTCLIENT_CLIENT_SECRET=") + kEnvironmentSecret},
     4},
    {{"--bearer", kStaticToken, server.url("/items")}, {}, 0},
    {{"--bearer-file", expired.path(), "-i", server.url("/items")}, {}, 6},
    {{"--table", server.url("/refusing")},
     {std::string("RESTCLIENT_BEARER_TOKEN=") + kExpiredToken},
     6},
    {{server.url("/items")}, {std::string("RESTCLIENT_BEARER_TOKEN=") + kRefusedToken}, 2},
    {{"-H", staticHeader, server.url("/items")}, {}, 0},
    {{"-H", staticHeader + "\r", server.url("/items")}, {}, 2},
#if !defined(_WIN32)  // a Windows argument is UTF-16 text: it holds no bytes that are no UTF-8
    {{"-H", staticHeader + "\xFF", server.url("/items")}, {}, 2},
#endif
    {Joined(credentials, {"-H", staticHeader, server.url("/items")}), {}, 2},
    // HTTP Basic, which the protected resources refuse.
    {{"-u", kUserName, "--password-file", files.password.path(), server.url("/items")}, {}, 6},
    {{"-u", std::string(kUserName) + ":" + kWrongPassword, server.url("/items")}, {}, 6},
    {{"-u", kUserName, server.url("/items")},
     {std::string("RESTCLIENT_PASSWORD=") + kEnvironmentSecret},
     6},
    {{"-u", kUserName, "--password-file", notUtf8.path(), server.url("/items")}, {}, 2},
    {{"-u", kUserName, "--bearer-file", expired.path(), server.url("/items")}, {}, 2},
  };
  // The issued access token is missing here on purpose, because --token has to print it;
  // kIssuedTokenMark covers it separately below.
  const std::vector<std::string> secrets = {kClientSecret,  kPassword,     kStaticToken,
                                            kWrongPassword, kExpiredToken, kEnvironmentSecret,
                                            kRefusedToken};
  // Each run also with -v, which shows the request and response headers.
  for (const bool verbose : {false, true}) {
    for (const Case& c : cases) {
      // -v goes in front, so the row's own order of options and URL stays as written.
      const std::vector<std::string> arguments =
          verbose ? Joined({"-v"}, c.arguments) : c.arguments;
      // Names the run in failure messages by its arguments only; the environment of the row is not
      // part of it.
      const std::string run = testing::PrintToString(arguments);
      RunSettings settings;
      settings.environment = c.environment;
      const ProgramResult result = RunRestclient(arguments, settings);
      // Without this check a run that stopped early for another reason would show no secret and
      // pass without having tested anything.
      EXPECT_EQ(result.exitCode, c.exitCode) << run << "\n" << Shown(result);
      ExpectNoneShown(result, secrets, run);
      if (c.printsToken) {
        // Read after the run, since the token is issued during it. The comparison is exact: stdout
        // holds the token and one newline, with nothing else even under -v, so a script can take
        // it as it is.
        EXPECT_EQ(result.out, server.lastToken() + "\n") << run;
        EXPECT_EQ(result.err.find(kIssuedTokenMark), std::string::npos) << run;
      } else {
        // Here the token was at most used and not asked for, so the ending that every issued token
        // shares may appear in neither stream.
        ExpectNoneShown(result, {kIssuedTokenMark}, run);
      }
    }
  }
}

// Gives each command line a secret where no option accepts one, then checks the message, that the
// secret is not repeated in it, and that nothing was sent.
TEST_F(RestclientSecrets, ASecretAsAPlainArgumentIsRefused) {
  const std::vector<std::string> credentials = ClientCredentialsOptions(server, files);
  const std::string token = server.url("/token");
  // Both spellings, "--password x" and "--password=x", must name just the option, so the part
  // after = is cut off. An extra argument is reported by its position: --token-url, its value,
  // --client-id, its value and the URL are arguments 1 to 5, so the secret is argument 6.
  const FailureCase cases[] = {
      {{"--client-secret", kArgumentSecret}, 2, "unknown option '--client-secret'"},
      {{"--client-secret=" + std::string(kArgumentSecret)}, 2, "unknown option '--client-secret'"},
      {{"--password", kArgumentSecret}, 2, "unknown option '--password'"},
      {{"--password=" + std::string(kArgumentSecret)}, 2, "unknown option '--password'"},
      {{"--token", "--token-url", token, "--client-id", kClientId, kArgumentSecret},
       2,
       "--token sends the token request only; leave out the URL"},
      {{"--token-url", token, "--client-id", kClientId, server.url("/items"), kArgumentSecret},
       2,
       "more than one URL (argument 6 is a second one)"},
      // Without its file or variable a grant has no secret: it is not sent.
      {{"--token", "--token-url", token, "--client-id", kClientId},
       2,
       "the client_credentials grant needs a client secret: --client-secret-file F or "
       "RESTCLIENT_CLIENT_SECRET\n"},
      {{"--token", "--token-url", token, "--grant-type", "password", "--user", kUserName},
       2,
       "the password grant needs the password: --password-file F or RESTCLIENT_PASSWORD\n"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(Joined(c.arguments, {}));
    ExpectFailure(c, result);
    ExpectNoneShown(result, {kArgumentSecret}, testing::PrintToString(c.arguments));
  }
  // Checked once after all cases, as the server records across the whole test: a single request
  // from any of them would show here.
  EXPECT_TRUE(server.tokenRequests().empty());
  EXPECT_TRUE(server.resourceRequests().empty());
}

}  // namespace
}  // namespace RESTClient::test
