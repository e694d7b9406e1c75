// Retrievals with a token request: the token goes with the request, a
// token that leads to anything but 200 is forgotten, and a 401 gets one more
// try with a new token.
#include <string>

#include "restclient/StatusCodes.h"
#include "support/fakes/FakeOAuth.h"

namespace RESTClient::test {
namespace {

IDataBoundObject* const kObject = reinterpret_cast<IDataBoundObject*>(0x1000);

class TokenFetch : public OAuthFlow {
 protected:
  void SetUp() override {
    OAuthFlow::SetUp();
    client->SetDelegate(&delegate);
    transport->responseBody = "[]";
    transport->statusCode = 200;
  }
  int32_t Get() { return client->RetrieveGet(kObject, url, &request); }
  using Authorizations = std::vector<std::u16string>;

  FakeDelegate delegate;
  const WideString url{u"http://h/protected"};
};

TEST_F(TokenFetch, ARetryWithANewTokenAfter401) {
  transport->statusQueue = {401, 200};
  transport->responseBody = "[{\"ok\":true}]";
  EXPECT_EQ(Get(), 42);
  EXPECT_EQ(Script().exchanges, 2);
  EXPECT_EQ(transport->sentAuthorizations, (Authorizations{u"Bearer token-1", u"Bearer token-2"}));
  EXPECT_EQ(delegate.lastImported, "[{\"ok\":true}]");
  // The second token is cached.
  EXPECT_EQ(Get(), 42);
  EXPECT_EQ(Script().exchanges, 2);
}

TEST_F(TokenFetch, TwoUnauthorizedAnswersGive401) {
  transport->statusQueue = {401, 401};
  EXPECT_EQ(Get(), 401);
  EXPECT_EQ(transport->sentAuthorizations.size(), 2u);
  EXPECT_EQ(delegate.calls, std::vector<std::string>{});
  // Both tokens were dropped: the next fetch asks again.
  EXPECT_EQ(Get(), 42);
  EXPECT_EQ(Script().exchanges, 3);
}

TEST_F(TokenFetch, OtherStatusesAreReturnedAndTheTokenDropped) {
  transport->statusQueue = {404};
  EXPECT_EQ(Get(), 404);
  EXPECT_EQ(transport->sentAuthorizations.size(), 1u);
  EXPECT_EQ(Get(), 42);
  EXPECT_EQ(Script().exchanges, 2);
  // Without a token request the same answer is just a failure.
  transport->statusQueue = {404};
  EXPECT_EQ(client->RetrieveGet(kObject, url, nullptr), kStatusFailed);
}

TEST_F(TokenFetch, FailuresOfTheSendOrTheBody) {
  transport->sendResult = -102;
  EXPECT_EQ(Get(), -102);
  transport->sendResult = 1;
  EXPECT_EQ(Get(), 42);
  EXPECT_EQ(Script().exchanges, 2) << "a failed send drops its token";
  transport->nullResponseBody = true;
  EXPECT_EQ(Get(), kStatusFailed);
  transport->nullResponseBody = false;
  transport->bytesResult = -66;
  EXPECT_EQ(Get(), -66);
  Script().answers.push_back({-430, std::nullopt, 0, std::nullopt});
  transport->bytesResult = 1;
  transport->statusQueue = {404};
  EXPECT_EQ(Get(), 404);
  EXPECT_EQ(Get(), kStatusNoAccessToken);
}

TEST_F(TokenFetch, TheTokenLeavesTheHeadersAfterTheRetrieval) {
  EXPECT_EQ(client->RetrievePost(kObject, url, WideString(u"q"), &request), 42);
  EXPECT_EQ(transport->sentAuthorizations.back(), u"Bearer token-1");
  EXPECT_EQ(client->GetRequestHeader(WideString(u"Authorization")), u"");
  ASSERT_EQ(client->SetBearerToken(u"own"), 1);
  EXPECT_EQ(
      client->RetrievePostBytes(kObject, url, reinterpret_cast<const uint8_t*>("b"), 1, &request),
      42);
  EXPECT_EQ(transport->sentAuthorizations.back(), u"Bearer token-1");
  EXPECT_EQ(client->GetRequestHeader(WideString(u"Authorization")), u"Bearer own");
}

TEST_F(TokenFetch, TheAuthorizedSendsLeaveTheirToken) {
  ASSERT_EQ(client->AuthorizedSendText(u"PUT", u"http://h/", u"x", 2, &request), 1);
  const char16_t* out = nullptr;
  ASSERT_EQ(client->SendRequestWithoutBody(u"GET", u"http://h/", &out), 1);
  EXPECT_EQ(transport->sentAuthorizations, (Authorizations{u"Bearer token-1", u"Bearer token-1"}));
  // They do not retry: a 401 goes back to the host as the send's answer,
  // and only the token is forgotten (AuthorizedSendTest.cpp).
  transport->statusQueue = {401};
  ASSERT_EQ(client->AuthorizedSendBytes(u"POST", u"http://h/",
                                        reinterpret_cast<const uint8_t*>("b"), 1, &request),
            1);
  EXPECT_EQ(client->GetResponseStatusCode(), 401);
  EXPECT_EQ(transport->sentAuthorizations.size(), 3u);
  EXPECT_EQ(Script().exchanges, 1);
}

}  // namespace
}  // namespace RESTClient::test
