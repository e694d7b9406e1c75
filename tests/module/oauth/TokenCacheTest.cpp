// The process-wide token cache behind the token-authorized sends.
#include <string>

#include "platform/TickCount.h"
#include "restclient/StatusCodes.h"
#include "support/fakes/FakeOAuth.h"

namespace RESTClient::test {
namespace {

// Checks when a token-authorized send reuses a cached token and when it asks the OAuth component
// for a new one. Time is this variable, which the fixture installs as the platform's tick source,
// so a test ages an entry by assigning a tick rather than by waiting. Each test scripts answers
// where it needs particular ones, sends, and reads the change in the exchange count: no change
// means the cache served the token, one more means it did not.
uint32_t currentTick = 0;
uint32_t ScriptedTick() {
  return currentTick;
}

// The scripted tick outlives a single test, so it is set back to 1000 before each one.
class TokenCache : public OAuthFlow {
 protected:
  void SetUp() override {
    OAuthFlow::SetUp();
    currentTick = 1000;
    platform::SetTickSource(&ScriptedTick);
  }
  // Goes through an authorized send because RequestAccessToken bypasses the cache and would add an
  // exchange every time.
  int32_t Send(host::TokenRequest& tokenRequest) {
    return client->AuthorizedSendNoBody(u"GET", u"http://h/r", &tokenRequest);
  }
  // Needs an earlier send that reached the transport; back() on an empty list is undefined.
  std::u16string LastAuthorization() const { return transport->sentAuthorizations.back(); }
};

TEST_F(TokenCache, OneExchangeServesTheTokensLifetime) {
  ASSERT_EQ(Send(request), 1);
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 1);
  EXPECT_EQ(Script().released, 1) << "every response goes back";
  EXPECT_EQ(LastAuthorization(), u"Bearer token-1");
  // The token stays in the headers for later requests of the client.
  EXPECT_EQ(client->GetRequestHeader(WideString(u"Authorization")), u"Bearer token-1");
}

// A token counts as expired 5 seconds before its stated lifetime ends. With expires_in 60 it is
// served at 54,999 ms and replaced at 55,000; with 5 or less nothing remains, so it is replaced
// even at age 0. Zero or a negative value means that it does not expire.
TEST_F(TokenCache, ExpiryBoundaries) {
  struct Case {
    int32_t expiresIn;
    uint32_t ageMilliseconds;
    bool askedAgain;
  };
  const Case cases[] = {
      {0, 0xF0000000u, false}, {-5, 0x7FFFFFFFu, false}, {1, 0, true},    {5, 0, true},
      {6, 0, false},           {6, 999, false},          {6, 1000, true}, {60, 54999, false},
      {60, 55000, true},
  };
  int variant = 0;
  for (const auto& c : cases) {
    // A client id of its own for each case, so no entry is shared.
    const std::string id = "case-" + std::to_string(variant++);
    request.setClientId(std::u16string(id.begin(), id.end()));
    Script().answers.push_back({1, u"first", c.expiresIn, std::nullopt});
    currentTick = 5000;
    ASSERT_EQ(Send(request), 1);
    currentTick = 5000 + c.ageMilliseconds;
    // Counted after the first send, so that only the exchange of the second, aged lookup shows in
    // the difference.
    const int before = Script().exchanges;
    ASSERT_EQ(Send(request), 1);
    EXPECT_EQ(Script().exchanges - before, c.askedAgain ? 1 : 0)
        << "expires_in " << c.expiresIn << ", age " << c.ageMilliseconds << " ms";
  }
}

TEST_F(TokenCache, TheAgeSurvivesAWrappedTickCount) {
  Script().answers.push_back({1, u"wrapped", 60, std::nullopt});
  currentTick = 0xFFFFF000u;
  ASSERT_EQ(Send(request), 1);
  currentTick = 0x00001000u;  // 8,192 ms later
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 1);
  // The unsigned sum wraps to 50,904, yet the age from the stored tick is still exactly 55,000 ms,
  // the limit for a 60 second token.
  currentTick = 0xFFFFF000u + 55000u;
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 2);
}

TEST_F(TokenCache, EmptiedWhenAnInsertionFindsMoreThan500Entries) {
  auto requestNumber = [&](int number) {
    const std::string id = "client-" + std::to_string(number);
    request.setClientId(std::u16string(id.begin(), id.end()));
  };
  // The last of these insertions finds 500 entries, which is not more than 500, so nothing is
  // dropped.
  for (int number = 1; number <= 501; ++number) {
    requestNumber(number);
    ASSERT_EQ(Send(request), 1);
  }
  EXPECT_EQ(Script().exchanges, 501);
  requestNumber(1);
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 501) << "500 entries and one more are all kept";
  requestNumber(502);
  ASSERT_EQ(Send(request), 1);  // finds 501 entries: all go, this one stays
  requestNumber(502);
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 502);
  // Client 1 was cached until number 502 emptied the cache, so it costs an exchange again.
  requestNumber(1);
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 503);
}

TEST_F(TokenCache, RequestsWithoutTheirCredentialsAreNeverCached) {
  host::TokenRequest noGrant;
  host::TokenRequest noSecret;
  noSecret.setGrantType(u"client_credentials");
  noSecret.setClientId(u"id");
  host::TokenRequest otherGrant;
  otherGrant.setGrantType(u"refresh_token");
  for (host::TokenRequest* uncached : {&noGrant, &noSecret, &otherGrant}) {
    const int before = Script().exchanges;
    ASSERT_EQ(Send(*uncached), 1);
    ASSERT_EQ(Send(*uncached), 1);
    EXPECT_EQ(Script().exchanges - before, 2);
  }
  // A grant other than the two with named credentials gets a key once value 0 is set, so the
  // second send is now a hit.
  otherGrant.setValue(0, u"refresh-value");
  const int before = Script().exchanges;
  ASSERT_EQ(Send(otherGrant), 1);
  ASSERT_EQ(Send(otherGrant), 1);
  EXPECT_EQ(Script().exchanges - before, 1);
}

// The key covers every text that is sent to obtain the token, exactly as
// given: another password, another client's secret or a case difference
// is another request, which the authorization server must check.
TEST_F(TokenCache, EveryTextOfTheRequestIsPartOfTheKey) {
  host::TokenRequest password;
  password.setGrantType(u"password");
  password.setUserName(u"alice");
  password.setPassword(u"Secret");
  password.setClientId(u"app");
  password.setClientSecret(u"app-secret");
  ASSERT_EQ(Send(password), 1);
  int exchanges = Script().exchanges;
  // Changes accumulate on the one request, and the count is renewed after each, so every step is
  // measured against the one before it.
  const auto expectAskedAgain = [&](const char* what) {
    ASSERT_EQ(Send(password), 1);
    EXPECT_EQ(Script().exchanges, exchanges + 1) << what;
    exchanges = Script().exchanges;
  };
  password.setPassword(u"secret");
  expectAskedAgain("a password that differs in case");
  password.setClientSecret(u"other-app-secret");
  expectAskedAgain("another client secret");
  password.setUserName(u"ALICE");
  expectAskedAgain("a user name that differs in case");
  password.setScope(u"read");
  expectAskedAgain("a scope");
  // The entry made for ALICE before any scope was set is still cached; treating an empty scope as
  // unset would hit it and add no exchange.
  password.setScope(u"");
  expectAskedAgain("an empty scope is not no scope");
  password.setGrantType(u"Password");
  password.setValue(0, u"x");
  expectAskedAgain("the grant type compares exactly");
  // Texts that run into each other do not make the same key.
  host::TokenRequest a;
  a.setGrantType(u"client_credentials");
  a.setClientId(u"ab");
  a.setClientSecret(u"c");
  host::TokenRequest b = a;
  // Both requests join to "abc". Their keys differ because each text is digested with its length:
  // 2 then 1 units for the first request, 1 then 2 here.
  b.setClientId(u"a");
  b.setClientSecret(u"bc");
  ASSERT_EQ(Send(a), 1);
  exchanges = Script().exchanges;
  ASSERT_EQ(Send(b), 1);
  EXPECT_EQ(Script().exchanges, exchanges + 1);
}

// The key is made of the texts' UTF-16 code units as they are: texts that
// one conversion or another would make alike (an unpaired surrogate and
// U+FFFD, two different unpaired surrogates) are different requests.
TEST_F(TokenCache, TextsEnterTheKeyUnitForUnit) {
  const std::pair<std::u16string, std::u16string> pairs[] = {
      {u"s\uFFFD", std::u16string(u"s") + char16_t(0xD800)},
      {std::u16string(u"s") + char16_t(0xD800), std::u16string(u"s") + char16_t(0xDC00)},
      {std::u16string(1, char16_t(0xDBFF)), std::u16string(1, char16_t(0xDFFF))},
      {u"\u00E9", u"\u00C9"},
      {u"a\U0001F600", std::u16string(u"a") + char16_t(0xD83D) + char16_t(0xDE01)},
  };
  for (const auto& [first, second] : pairs) {
    // Both copies start from the same request, so the text set here is their only difference.
    for (auto setText : {&host::TokenRequest::setClientSecret, &host::TokenRequest::setScope}) {
      host::TokenRequest one = request;
      host::TokenRequest other = request;
      (one.*setText)(first);
      (other.*setText)(second);
      ASSERT_EQ(Send(one), 1);
      // Read after the first send, which may itself be a hit: "s" with 0xD800 ends the first pair
      // and begins the second.
      const int exchanges = Script().exchanges;
      ASSERT_EQ(Send(other), 1);
      EXPECT_EQ(Script().exchanges, exchanges + 1) << "served another request's token";
      ASSERT_EQ(Send(one), 1);
      EXPECT_EQ(Script().exchanges, exchanges + 1) << "each keeps its own entry";
    }
  }
}

TEST_F(TokenCache, FailuresOfTheComponentAreNotCached) {
  Script().answers.push_back({-421, std::nullopt, 0, std::nullopt});
  Script().answers.push_back({1, std::nullopt, 60, std::nullopt});
  transport->calls.clear();
  EXPECT_EQ(Send(request), kStatusNoAccessToken);
  EXPECT_EQ(Send(request), kStatusNoAccessToken);
  EXPECT_EQ(transport->calls, std::vector<std::string>{}) << "nothing is sent without a token";
  // Only the second answer reported success and so had a response to give back, even though it
  // held no token.
  EXPECT_EQ(Script().released, 1);
  ASSERT_EQ(Send(request), 1);
  EXPECT_EQ(Script().exchanges, 3);
}

}  // namespace
}  // namespace RESTClient::test
