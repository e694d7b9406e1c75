// The settings file: what it gives, and each mistake named by its line
// without showing the value that holds it.
#include <gtest/gtest.h>

#include <string>

#include "Settings.h"

namespace RESTClient::sampleserver {
namespace {

TEST(Settings, TheTestFileGivesClientsWithDefaultsFilledIn) {
  std::string error;
  const std::optional<Settings> settings = LoadSettings(SAMPLE_TEST_SETTINGS, error);
  ASSERT_TRUE(settings) << error;
  ASSERT_EQ(settings->clients.size(), 5u);

  const ClientSettings* app = settings->findClient("app");
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->secret, "s3cret:+%& x");
  EXPECT_EQ(app->grants, (ScopeSet{"client_credentials", "password"}));
  EXPECT_EQ(app->scopes, (ScopeSet{"items:read", "items:write"}));
  EXPECT_EQ(app->defaultScope, ScopeSet{"items:read"});
  EXPECT_EQ(app->tokenLifetimeSeconds, 300);

  const ClientSettings* brief = settings->findClient("brief");
  ASSERT_NE(brief, nullptr);
  EXPECT_EQ(brief->tokenLifetimeSeconds, 8);
  EXPECT_EQ(brief->defaultScope, brief->scopes);  // no default_scope: all of them

  const ClientSettings* publicClient = settings->findClient("public");
  ASSERT_NE(publicClient, nullptr);
  EXPECT_FALSE(publicClient->secret);

  ASSERT_NE(settings->findUser("alice"), nullptr);
  EXPECT_EQ(settings->findUser("alice")->password, "wonder land");
  EXPECT_EQ(settings->findUser("bob"), nullptr);
}

TEST(Settings, TheDemoFileHoldsTheDocumentedClients) {
  std::string error;
  const std::optional<Settings> settings = LoadSettings(SAMPLE_DEMO_SETTINGS, error);
  ASSERT_TRUE(settings) << error;
  for (const char* id :
       {"demo-client", "short-lived-client", "read-only-client", "public-client"}) {
    EXPECT_NE(settings->findClient(id), nullptr) << id;
  }
  ASSERT_NE(settings->findClient("short-lived-client"), nullptr);
  EXPECT_EQ(settings->findClient("short-lived-client")->tokenLifetimeSeconds, 8);
  EXPECT_NE(settings->findUser("alice"), nullptr);
}

TEST(Settings, CommentsBlankLinesAndCrLfAreSkipped) {
  std::string error;
  const std::optional<Settings> settings = ParseSettings(
      "# comment\r\n; another\r\n\r\ntoken_lifetime = 60\r\n[client  a b ]\r\n"
      "  secret =  x y  \r\ngrants=client_credentials\r\nscopes=s\r\n",
      error);
  ASSERT_TRUE(settings) << error;
  ASSERT_EQ(settings->clients.size(), 1u);
  EXPECT_EQ(settings->clients[0].id, "a b");
  EXPECT_EQ(settings->clients[0].secret, "x y");
  EXPECT_EQ(settings->clients[0].tokenLifetimeSeconds, 60);
}

TEST(Settings, MistakesAreNamedByLineWithoutTheirValues) {
  const std::string client = "[client c]\nsecret = hush\ngrants = password\nscopes = s\n";
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"hush-hush\n", "line 1: expected 'key = value' or a [section]"},
      {"secret = hush\n", "line 1: unknown key 'secret' in the defaults"},
      {"[group g]\n", "line 1: a section is [client ID] or [user NAME]"},
      {"[client]\n", "line 1: [client] needs a name"},
      {"[client c\n", "line 1: a section header ends with ']'"},
      {"[client c]\nsecret = hush\nsecret = hush2\n", "line 3: 'secret' given twice in [client c]"},
      {"[client c]\nsecrte = hush\n", "line 2: unknown key 'secrte' in [client c]"},
      {"[client c]\nsecret = hush\n", "line 1: [client c] needs grants and scopes"},
      {"[client c]\nsecret =\ngrants = password\nscopes = s\n",
       "line 2: an empty secret; leave the line out for a public client"},
      {"[client c]\nsecret = hush\ngrants = implicit\nscopes = s\n",
       "line 3: unknown grant 'implicit' (client_credentials, password)"},
      {"[client c]\ngrants = client_credentials\nscopes = s\n",
       "line 2: a public client (no secret) cannot use client_credentials"},
      {"[client c]\nsecret = hush\ngrants = password\nscopes = a  b\n",
       "line 4: scopes is a space-separated list"},
      {"[client c]\nsecret = hush\ngrants = password\nscopes = a\ndefault_scope = b\n",
       "line 5: default_scope must be part of scopes"},
      {"[client c]\nsecret = hush\ngrants = password\nscopes = a\ntoken_lifetime = 0\n",
       "line 5: token_lifetime is whole seconds from 1 to 86400"},
      {"token_lifetime = 86401\n", "line 1: token_lifetime is whole seconds from 1 to 86400"},
      {"token_lifetime = 5s\n", "line 1: token_lifetime is whole seconds from 1 to 86400"},
      {client + client, "line 5: [client c] given twice"},
      {"[user u]\n", "line 1: [user u] needs a password"},
      {"[user u]\npassword = hush\n[user u]\npassword = hush\n", "line 3: [user u] given twice"},
      {"[user u]\npassword = hu\x01sh\n", "line 2: holds a control character"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseSettings(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(error.find("hush"), std::string::npos) << error;
  }
}

TEST(Settings, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(LoadSettings("/nonexistent/sample.conf", error));
  EXPECT_EQ(error, "cannot read /nonexistent/sample.conf");
  EXPECT_FALSE(LoadSettings("/", error));
  EXPECT_EQ(error, "cannot read /");
}

}  // namespace
}  // namespace RESTClient::sampleserver
