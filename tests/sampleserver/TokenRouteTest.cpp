// POST /oauth/token: both grants, both client authentications, and each
// error answer of RFC 6749 5.2.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "InProcessServer.h"

namespace RESTClient::sampleserver::test {
namespace {

constexpr const char* kAppSecret = "s3cret:+%& x";
const HeaderField kForm{"Content-Type", "application/x-www-form-urlencoded"};

HeaderField Basic(std::string_view id, std::string_view secret) {
  return {"Authorization", BasicCredentials(id, secret)};
}

struct Case {
  std::string what;
  std::string body;
  std::vector<HeaderField> headers;
  long status;
  std::string error;  // empty: a token is handed out
  std::string scope = "";
  int expiresIn = 0;
};

std::vector<Case> Cases() {
  const std::string app = "client_id=app&client_secret=" + FormEncode(kAppSecret);
  const std::string login = "username=alice&password=wonder+land";
  const HeaderField appBasic = Basic("app", kAppSecret);
  return {
      {"client credentials by Basic",
       "grant_type=client_credentials",
       {kForm, appBasic},
       200,
       "",
       "items:read",
       300},
      {"client credentials in the body",
       "grant_type=client_credentials&" + app,
       {kForm},
       200,
       "",
       "items:read",
       300},
      {"a scope asked for",
       "grant_type=client_credentials&scope=items%3Awrite+items%3Aread",
       {kForm, appBasic},
       200,
       "",
       "items:read items:write",
       300},
      {"a short-lived client",
       "grant_type=client_credentials",
       {kForm, Basic("brief", "brief-secret")},
       200,
       "",
       "items:read items:write",
       8},
      {"password grant by Basic",
       "grant_type=password&" + login,
       {kForm, appBasic},
       200,
       "",
       "items:read",
       300},
      {"password grant in the body",
       "grant_type=password&" + login + "&" + app,
       {kForm},
       200,
       "",
       "items:read",
       300},
      {"password grant of a public client",
       "grant_type=password&client_id=public&" + login,
       {kForm},
       200,
       "",
       "items:read items:write",
       300},
      {"a charset on the form type",
       "grant_type=client_credentials",
       {{"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8"}, appBasic},
       200,
       "",
       "items:read",
       300},

      {"no form",
       "{\"grant_type\":\"client_credentials\"}",
       {{"Content-Type", "application/json"}, appBasic},
       400,
       "invalid_request"},
      {"no Content-Type", "grant_type=client_credentials", {appBasic}, 400, "invalid_request"},
      {"no grant_type", app, {kForm}, 400, "invalid_request"},
      {"an empty grant_type", "grant_type=&" + app, {kForm}, 400, "invalid_request"},
      {"grant_type twice",
       "grant_type=password&grant_type=client_credentials&" + app,
       {kForm},
       400,
       "invalid_request"},
      {"a broken escape",
       "grant_type=client_credentials&x=%G0",
       {kForm, appBasic},
       400,
       "invalid_request"},
      {"two client authentications",
       "grant_type=client_credentials&" + app,
       {kForm, appBasic},
       400,
       "invalid_request"},
      {"Basic and another client_id",
       "grant_type=client_credentials&client_id=reader",
       {kForm, appBasic},
       400,
       "invalid_request"},
      {"a secret without an id",
       "grant_type=client_credentials&client_secret=x",
       {kForm},
       400,
       "invalid_request"},
      {"two Authorization headers",
       "grant_type=client_credentials",
       {kForm, appBasic, appBasic},
       400,
       "invalid_request"},

      {"a wrong secret by Basic",
       "grant_type=client_credentials",
       {kForm, Basic("app", "guess")},
       401,
       "invalid_client"},
      {"an unknown client by Basic",
       "grant_type=client_credentials",
       {kForm, Basic("nobody", kAppSecret)},
       401,
       "invalid_client"},
      // Not form-encoded before base64: "%& " is no escape.
      {"Basic credentials not form-encoded",
       "grant_type=client_credentials",
       {kForm, {"Authorization", "Basic YXBwOnMzY3JldDorJSYgeA=="}},
       401,
       "invalid_client"},
      {"Basic that is no base64",
       "grant_type=client_credentials",
       {kForm, {"Authorization", "Basic %%%"}},
       401,
       "invalid_client"},
      {"Basic without a colon",
       "grant_type=client_credentials",
       {kForm, {"Authorization", "Basic YXBw"}},
       401,
       "invalid_client"},
      {"another scheme",
       "grant_type=client_credentials",
       {kForm, {"Authorization", "Bearer x"}},
       401,
       "invalid_client"},
      {"a public client by Basic",
       "grant_type=password&" + login,
       {kForm, Basic("public", "")},
       401,
       "invalid_client"},
      {"a wrong secret in the body",
       "grant_type=client_credentials&client_id=app&client_secret=guess",
       {kForm},
       400,
       "invalid_client"},
      {"an unknown client in the body",
       "grant_type=client_credentials&client_id=nobody&client_secret=x",
       {kForm},
       400,
       "invalid_client"},
      {"no client authentication", "grant_type=client_credentials", {kForm}, 400, "invalid_client"},
      {"a confidential client by its id alone",
       "grant_type=password&client_id=app&" + login,
       {kForm},
       400,
       "invalid_client"},

      {"an unsupported grant",
       "grant_type=authorization_code&code=x",
       {kForm, appBasic},
       400,
       "unsupported_grant_type"},
      {"a grant type in another case",
       "grant_type=Client_Credentials",
       {kForm, appBasic},
       400,
       "unsupported_grant_type"},
      {"client credentials for a login-only client",
       "grant_type=client_credentials",
       {kForm, Basic("login-only", "login-secret")},
       400,
       "unauthorized_client"},
      {"a password grant for a reader",
       "grant_type=password&" + login,
       {kForm, Basic("reader", "reader-secret")},
       400,
       "unauthorized_client"},

      {"no password",
       "grant_type=password&username=alice",
       {kForm, appBasic},
       400,
       "invalid_request"},
      {"a wrong password",
       "grant_type=password&username=alice&password=wonderland",
       {kForm, appBasic},
       400,
       "invalid_grant"},
      {"an unknown user",
       "grant_type=password&username=bob&password=wonder+land",
       {kForm, appBasic},
       400,
       "invalid_grant"},

      {"an unknown scope",
       "grant_type=client_credentials&scope=items%3Aadmin",
       {kForm, appBasic},
       400,
       "invalid_scope"},
      {"more than the client may have",
       "grant_type=client_credentials&scope=items%3Awrite",
       {kForm, Basic("reader", "reader-secret")},
       400,
       "invalid_scope"},
      {"an empty scope",
       "grant_type=client_credentials&scope=",
       {kForm, appBasic},
       400,
       "invalid_scope"},
      {"a malformed scope",
       "grant_type=client_credentials&scope=items%3Aread++items%3Awrite",
       {kForm, appBasic},
       400,
       "invalid_scope"},
  };
}

TEST(TokenEndpoint, GrantsAuthenticationsAndErrorAnswers) {
  const InProcessServer server;
  const std::vector<Case> cases = Cases();
  uint64_t issued = 0;
  for (const Case& c : cases) {
    const Fetched answer = server.send("POST", "/oauth/token", c.body, c.headers);
    EXPECT_EQ(answer.status, c.status) << c.what << "\n" << answer.body;
    EXPECT_EQ(answer.header("Cache-Control"), "no-store") << c.what;
    EXPECT_EQ(answer.header("Pragma"), "no-cache") << c.what;
    EXPECT_EQ(answer.header("Content-Type"), "application/json; charset=utf-8") << c.what;
    const Json body = ParsedJson(answer.body);
    ASSERT_TRUE(body.is_object()) << c.what << "\n" << answer.body;
    // A Basic challenge exactly for the 401s (RFC 6749 5.2, RFC 7235).
    EXPECT_EQ(answer.header("WWW-Authenticate").value_or(""),
              c.status == 401 ? "Basic realm=\"sample\"" : "")
        << c.what;
    if (c.error.empty()) {
      ++issued;
      EXPECT_EQ(body.value("token_type", ""), "Bearer") << c.what;
      EXPECT_EQ(body.value("scope", ""), c.scope) << c.what;
      EXPECT_EQ(body.value("expires_in", 0), c.expiresIn) << c.what;
      EXPECT_EQ(body.value("access_token", "").size(), 43u) << c.what;
      EXPECT_FALSE(body.contains("error")) << c.what;
    } else {
      EXPECT_EQ(body.value("error", ""), c.error) << c.what << "\n" << answer.body;
      EXPECT_FALSE(body.value("error_description", "").empty()) << c.what;
      EXPECT_FALSE(body.contains("access_token")) << c.what;
    }
    // No answer repeats a secret.
    EXPECT_EQ(answer.body.find("s3cret"), std::string::npos) << c.what;
    EXPECT_EQ(answer.body.find("wonder"), std::string::npos) << c.what;
  }
  const ServerStats stats = server.stats();
  EXPECT_EQ(stats.tokenExchanges, cases.size());
  EXPECT_EQ(stats.tokensIssued, issued);
}

TEST(TokenEndpoint, OnlyPostIsTaken) {
  const InProcessServer server;
  for (const char* method : {"GET", "PUT", "DELETE"}) {
    const Fetched answer = Send({method, server.url("/oauth/token"), {}, std::string()});
    EXPECT_EQ(answer.status, 405) << method;
    EXPECT_EQ(answer.header("Allow"), "POST") << method;
    EXPECT_EQ(ParsedJson(answer.body).value("error", ""), "invalid_request") << method;
  }
}

TEST(TokenEndpoint, TokensAreRandomBase64Url) {
  const InProcessServer server;
  std::set<std::string> tokens;
  for (int i = 0; i < 20; ++i) {
    const std::string token = ClientToken(server, "app", kAppSecret);
    ASSERT_EQ(token.size(), 43u);  // 32 bytes
    EXPECT_EQ(token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                      "0123456789-_"),
              std::string::npos)
        << token;
    tokens.insert(token);
  }
  EXPECT_EQ(tokens.size(), 20u);
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
