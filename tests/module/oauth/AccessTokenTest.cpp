// RequestAccessToken: a new token for the host, around the cache, with the
// authorization server's invalid_grant and invalid_scope reported apart.
#include <string>

#include "platform/Loader.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"
#include "support/fakes/FakeOAuth.h"

namespace RESTClient::test {
namespace {

using AccessToken = OAuthFlow;

TEST_F(AccessToken, ErrorAnswers) {
  struct Case {
    TokenAnswer answer;
    int32_t status;
  };
  const Case cases[] = {
      {{1, std::nullopt, 0, u"invalid_grant"}, kStatusInvalidGrant},
      {{1, std::nullopt, 0, u"the server says: Invalid_Scope, sorry"}, kStatusInvalidScope},
      {{1, std::nullopt, 0, u"invalid_scope and INVALID_GRANT"}, kStatusInvalidGrant},
      {{1, u"token", 60, u""}, kStatusNoAccessToken},
      {{1, std::nullopt, 0, u"server_error"}, kStatusNoAccessToken},
      {{1, std::nullopt, 60, std::nullopt}, kStatusFailed},
      {{-421, std::nullopt, 0, std::nullopt}, -421},
  };
  for (const auto& c : cases) {
    Script().answers.push_back(c.answer);
    const char16_t* out = u"untouched";
    EXPECT_EQ(client->RequestAccessToken(&request, &out), c.status)
        << (c.answer.error ? std::string(c.answer.error->begin(), c.answer.error->end())
                           : std::string("no error"));
    EXPECT_EQ(std::u16string(out), u"untouched");
  }
  EXPECT_EQ(Script().released, 6);
}

TEST_F(AccessToken, EachCallReplacesTheTextAndBypassesTheCache) {
  const char16_t* first = nullptr;
  ASSERT_EQ(client->RequestAccessToken(&request, &first), 1);
  EXPECT_EQ(std::u16string(first), u"token-1");
  const char16_t* second = nullptr;
  ASSERT_EQ(client->RequestAccessToken(&request, &second), 1);
  EXPECT_EQ(std::u16string(second), u"token-2");
  // Not cached: a token-authorized send asks again.
  ASSERT_EQ(client->AuthorizedSendNoBody(u"GET", u"http://h/", &request), 1);
  EXPECT_EQ(Script().exchanges, 3);
  EXPECT_EQ(transport->sentAuthorizations.back(), u"Bearer token-3");
}

TEST_F(AccessToken, WorksWithoutTransport) {
  client->Destroy();
  World().transportFactoryReturnsNull = true;
  client = LoadModuleWithFakes()();
  World().transportFactoryReturnsNull = false;
  const char16_t* out = nullptr;
  ASSERT_EQ(client->RequestAccessToken(&request, &out), 1);
  EXPECT_EQ(std::u16string(out), u"token-1");
  EXPECT_EQ(client->AuthorizedSendNoBody(u"GET", u"http://h/", &request), kStatusFailed);
}

// The token manager is made at its first use, not while the module loads;
// a first use that finds no memory leaves it to the next one.
// Whether this process has used the token manager yet: these tests need
// to be the first.
bool ModuleNotLoadedYet() {
  return platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads == 0 &&
         Script().exchanges == 0;
}

TEST(TokenManagerStart, MadeAtFirstUseWhenTheModuleLoadedWithoutMemory) {
  if (!ModuleNotLoadedYet()) GTEST_SKIP() << "needs a process of its own";
  ShrFailAllAllocations(1);
  const CreateRestClientFunction create = LoadModuleWithFakes();
  ShrFailAllAllocations(0);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads, 0u);
  IRestClient* client = create();
  host::TokenRequest request;
  request.setGrantType(u"client_credentials");
  request.setClientId(u"id");
  request.setClientSecret(u"secret");
  const char16_t* out = nullptr;
  EXPECT_EQ(client->RequestAccessToken(&request, &out), 1);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads, 1u);
  client->Destroy();
}

TEST(TokenManagerStart, AFirstUseWithoutMemoryLeavesItToTheNext) {
  if (!ModuleNotLoadedYet()) GTEST_SKIP() << "needs a process of its own";
  const CreateRestClientFunction create = LoadModuleWithFakes();
  ASSERT_NE(create, nullptr);
  IRestClient* client = create();
  ASSERT_NE(client, nullptr);
  // Neither loading the module nor making a client loads the component.
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads, 0u);
  host::TokenRequest request;
  request.setGrantType(u"client_credentials");
  request.setClientId(u"id");
  request.setClientSecret(u"secret");
  const char16_t* out = nullptr;
  ShrFailAllAllocations(1);
  EXPECT_EQ(client->RequestAccessToken(&request, &out), kStatusFailed);
  ShrFailAllAllocations(0);
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads, 0u);
  EXPECT_EQ(client->RequestAccessToken(&request, &out), 1);
  EXPECT_EQ(std::u16string(out), u"token-1");
  EXPECT_EQ(platform::GetRegisteredModuleStats(u"tqoauth190.dll").loads, 1u);
  client->Destroy();
}

TEST(TokenManagerStart, WithoutOAuthComponentNoTokenIsObtained) {
  if (!ModuleNotLoadedYet()) GTEST_SKIP() << "needs a process of its own";
  ShrRefuseModule(u"tqoauth190.dll");
  const CreateRestClientFunction create = LoadModuleWithFakes();
  IRestClient* client = create();
  host::TokenRequest request;
  request.setGrantType(u"client_credentials");
  const char16_t* out = nullptr;
  // The module check is asked at the first use of the token manager.
  EXPECT_EQ(client->RequestAccessToken(&request, &out), kStatusFailed);
  ShrAllowAllModules();
  EXPECT_EQ(client->AuthorizedSendNoBody(u"GET", u"http://h/", &request), kStatusNoAccessToken);
  EXPECT_EQ(Script().exchanges, 0);
  client->Destroy();
}

}  // namespace
}  // namespace RESTClient::test
