// restclient with --token-url: --token prints a fresh access token, and a
// request carries a token from the endpoint. The token endpoint checks the
// client authentication and the grant's credentials it receives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TokenArguments.h"

namespace RESTClient::test {
namespace {

// Runs the restclient program against a test authorization server and compares its exit code and
// its two outputs with what the server recorded. Each test lists its cases in a table, runs them
// in order through RunRestclient, and then asks the server for the token requests and for the
// requests that came to other paths. GoogleTest builds the fixture anew for each test, so the
// server's record starts empty there. Within a test the record grows from run to run, so expected
// counts include the earlier cases and depend on their order.
class RestclientToken : public ::testing::Test {
 protected:
  AuthorizationServer server;
  // The option lists carry only the paths of these files, so the files must stay in place for all
  // runs of a test. Each secret is written with a line end that is not part of it: the form bodies
  // expected below hold the bare secret.
  SecretFiles files;
};

TEST_F(RestclientToken, TokenPrintsTheTokenOfEachGrantAndClientAuthentication) {
  using Fields = std::map<std::string, std::string>;
  // One run and the token request it must cause. An authorization of nullopt expects no
  // Authorization header at all, as for a public client or a secret sent in the body.
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::optional<std::string> authorization;  // what the endpoint receives
    Fields fields;                             // the whole form body it receives
  };
  // Shared by the rows whose secret comes from the file and from the environment: the source of
  // the secret must not change the header.
  const std::string basic = kClientBasicCredentials;
  const Case cases[] = {
      {"client_credentials, Basic",
       ClientCredentialsOptions(server, files),
       {},
       basic,
       {{"grant_type", "client_credentials"}}},
      {"client_credentials, secret from the environment",
       {"--token-url", server.url("/token"), "--client-id", kClientId},
       {std::string("RESTCLIENT_CLIENT_SECRET=") + kClientSecret},
       basic,
       {{"grant_type", "client_credentials"}}},
      {"client_credentials, in the body",
       Joined(ClientCredentialsOptions(server, files), {"--client-auth", "body"}),
       {},
       std::nullopt,
       {{"grant_type", "client_credentials"},
        {"client_id", kClientId},
        {"client_secret", kClientSecret}}},
      {"client_credentials with a scope",
       Joined(ClientCredentialsOptions(server, files), {"--scope", "read write"}),
       {},
       basic,
       {{"grant_type", "client_credentials"}, {"scope", "read write"}}},
      {"password",
       PasswordOptions(server, files),
       {},
       std::nullopt,
       {{"grant_type", "password"}, {"username", kUserName}, {"password", kPassword}}},
      {"password from the environment, a public client",
       {"--token-url", server.url("/token"), "--grant-type=password", "--user", kUserName,
        "--client-id", "app"},
       {std::string("RESTCLIENT_PASSWORD=") + kPassword},
       std::nullopt,
       {{"grant_type", "password"},
        {"username", kUserName},
        {"password", kPassword},
        {"client_id", "app"}}},
  };
  // The server keeps the token requests of all runs, so this counts how many must have arrived so
  // far.
  size_t exchanges = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RunSettings settings;
    settings.environment = c.environment;
    const ProgramResult result = RunRestclient(Joined({"--token"}, c.arguments), settings);
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    // Without this check an empty token would let a lone line end pass as the right output in the
    // next comparison.
    ASSERT_FALSE(server.lastToken().empty());
    EXPECT_EQ(result.out, server.lastToken() + "\n");
    EXPECT_EQ(result.err, "");
    const std::vector<RecordedRequest> exchanged = server.tokenRequests();
    // One more request than after the run before: 1 after the first case, 6 after the sixth. This
    // proves that each run makes exactly one exchange and that back() below is the request of this
    // run.
    ASSERT_EQ(exchanged.size(), ++exchanges);
    const RecordedRequest& request = exchanged.back();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(request.header("Authorization"), c.authorization);
    // The maps are compared whole, so a field too many fails as well, for example a client_secret
    // in the body beside the Basic header.
    EXPECT_EQ(FormFields(request.body), c.fields) << request.body;
  }
  // --token sends nothing but the token request.
  EXPECT_TRUE(server.resourceRequests().empty());
}

TEST_F(RestclientToken, RefusalsOfTheTokenEndpointAreNamed) {
  // Ends with a line end like the files of SecretFiles, so that only the text itself differs from
  // a good password file.
  const TempFile wrongPassword("Wonder land\n");
  const TempFile wrongSecret("guess\n");
  const ClosedPort closed;
  // Several rows append an option that the base list already holds, such as a second --token-url,
  // and rely on the last one winning. A failed connection exits with 3, the other failures here
  // with 4. An expected text that stops inside its parenthesis leaves the rest of the message
  // open.
  const FailureCase cases[] = {
      {Joined(PasswordOptions(server, files), {"--password-file", wrongPassword.path()}), 4,
       "-12: the authorization server answered invalid_grant (the credentials of the grant are "
       "wrong or no longer valid: check --user and the password)\n"},
      {Joined(ClientCredentialsOptions(server, files), {"--scope", "admin"}), 4,
       "-13: the authorization server answered invalid_scope (the scope of --scope is unknown"},
      {Joined(ClientCredentialsOptions(server, files),
              {"--client-secret-file", wrongSecret.path()}),
       4,
       "-5: no access token could be obtained (the token endpoint refused the client with 401 "
       "invalid_client: check --client-id, the client secret and --client-auth)\n"},
      {Joined(ClientCredentialsOptions(server, files), {"--token-url", server.url("/missing")}), 4,
       "-431: the token endpoint answered with an HTTP error (the token endpoint answered 404 "
       "Not Found: check that --token-url names the token endpoint itself)\n"},
      {Joined(ClientCredentialsOptions(server, files), {"--token-url", closed.url() + "token"}), 3,
       "-422: could not connect to the token endpoint (is the token endpoint running"},
      {Joined(ClientCredentialsOptions(server, files), {"--token-url", "ftp://127.0.0.1/token"}), 4,
       "-404: the token location is no usable http or https URL (--token-url must be"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(Joined({"--token"}, c.arguments));
    ExpectFailure(c, result);
    // A caller that captures the output of --token must not take an error text for a token.
    EXPECT_EQ(result.out, "");
  }
  // Only the token request sent to the wrong URL came elsewhere than /token.
  const std::vector<RecordedRequest> elsewhere = server.resourceRequests();
  // Stops the test before elsewhere[0] is read from an empty list. The rows with the closed port
  // and the ftp URL add nothing here, as they never reach this server.
  ASSERT_EQ(elsewhere.size(), 1u);
  EXPECT_EQ(elsewhere[0].method + " " + elsewhere[0].target, "POST /missing");
}

TEST_F(RestclientToken, AnAnswerWithoutAUsableTokenGivesNone) {
  // The scope selects the answer of the test server: a token that is empty, an answer that holds
  // none, or a body that is not JSON. Each has a status of its own, so the three cannot be mixed
  // up.
  const FailureCase cases[] = {
      // An empty token is no b64token: the component refuses the answer.
      {Joined(ClientCredentialsOptions(server, files), {"--scope", "empty"}), 4,
       "-435: the access token of the answer is no valid bearer token (RFC 6750 b64token)\n"},
      {Joined(ClientCredentialsOptions(server, files), {"--scope", "none"}), 4,
       "-1: the module could not carry out the request (the token endpoint's answer holds no "
       "access token, or the OAuth component cannot be used)\n"},
      {Joined(ClientCredentialsOptions(server, files), {"--scope", "html"}), 4,
       "-432: the answer of the token endpoint is not JSON (check that --token-url names the "
       "token endpoint itself)\n"},
  };
  for (const FailureCase& c : cases) {
    const ProgramResult result = RunRestclient(Joined({"--token"}, c.arguments));
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(RestclientToken, ARequestCarriesATokenFromTheEndpoint) {
  struct Case {
    std::vector<std::string> arguments;
    std::string method;
    std::string body;  // what the resource receives
    std::string out;
  };
  // Holds two-byte and three-byte UTF-8 forms, to show that the text passes unchanged to the
  // server and back. The literal is split because the "e" after \x9F is a hex digit and would be
  // read as part of the escape.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC 5";
  // With -d alone the method becomes POST, and -X replaces it. With -i the status line and the
  // headers come before the body, which is empty in that row, so the output ends with the blank
  // line.
  const Case cases[] = {
      {{server.url("/items")}, "GET", "", kItemsJson},
      {{"-d", text, server.url("/echo")}, "POST", text, text},
      {{"-X", "PUT", "-H", "Content-Type: text/plain; charset=UTF-8", "-d", text,
        server.url("/echo")},
       "PUT",
       text,
       text},
      {{"-i", server.url("/echo")},
       "GET",
       "",
       "HTTP 200 OK\nContent-Type: text/plain\nContent-Length: 0\n\n"},
  };
  for (const Case& c : cases) {
    const ProgramResult result =
        RunRestclient(Joined(ClientCredentialsOptions(server, files), c.arguments));
    EXPECT_EQ(result.exitCode, 0) << Shown(result);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, "");
    // The last one recorded belongs to this run, since the requests of the earlier runs stay in
    // the list.
    const RecordedRequest request = server.resourceRequests().back();
    EXPECT_EQ(request.method, c.method);
    EXPECT_EQ(request.body, c.body);
    // The bearer token must be the one issued last, that is, in the exchange of this same run.
    EXPECT_EQ(request.header("Authorization"), "Bearer " + server.lastToken());
  }
  // One token exchange for each run: the cache lives as long as a process.
  EXPECT_EQ(server.tokenRequests().size(), std::size(cases));
}

TEST_F(RestclientToken, ARequestWithoutATokenOrWithARefusedOneFails) {
  const TempFile wrongSecret("guess\n");
  // The second --client-secret-file takes the place of the good one from the base list.
  const std::vector<std::string> noToken =
      Joined(ClientCredentialsOptions(server, files), {"--client-secret-file", wrongSecret.path()});
  struct Case {
    FailureCase failure;
    std::string out;
    size_t resourceRequests;  // that came, in all, after the run
  };
  // The counts add up over the rows: 0, then 1, then 2. So a failed exchange never leads to a
  // request for /items, and a refused token is sent once and not tried again. A 404 of the token
  // endpoint shows here as -5, while --token reports it as -431. A token that the resource refuses
  // exits with 6 instead of 4.
  const Case cases[] = {
      {{Joined(noToken, {server.url("/items")}), 4,
        "-5: no access token could be obtained (the token endpoint refused the client with 401 "
        "invalid_client: check --client-id, the client secret and --client-auth)\n"},
       "",
       0},
      {{Joined(ClientCredentialsOptions(server, files),
               {"--token-url", server.url("/missing"), server.url("/items")}),
        4,
        "-5: no access token could be obtained (the token endpoint answered 404 Not Found: check "
        "that --token-url names the token endpoint itself)\n"},
       "",
       1},  // the token request to /missing
      {{Joined(ClientCredentialsOptions(server, files), {server.url("/refusing")}), 6,
        "the server refused the access token from --token-url (401; check --scope, and that the "
        "token endpoint serves this server)\n"},
       "",
       2},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.failure.arguments);
    ExpectFailure(c.failure, result);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(server.resourceRequests().size(), c.resourceRequests);
  }
}

}  // namespace
}  // namespace RESTClient::test
