// The three token-authorized sends after the answer: a 401 makes the module
// forget the token it sent, so that the next send obtains a new one rather
// than a dead token being served until the cache is emptied (a token
// without a lifetime is cached for good). Nothing is resent. And tokens
// that the OAuth component hands out go into the Authorization line only
// when they are b64tokens.
#include <functional>
#include <string>

#include "restclient/StatusCodes.h"
#include "support/fakes/FakeOAuth.h"

namespace RESTClient::test {
namespace {

using AuthorizedSend = std::function<int32_t(IRestClient&, ITokenRequest*)>;

struct SendForm {
  const char* name;
  AuthorizedSend send;
};

const SendForm kSendForms[] = {
    {"AuthorizedSendBytes",
     [](IRestClient& c, ITokenRequest* r) {
       return c.AuthorizedSendBytes(u"POST", u"http://h/r", reinterpret_cast<const uint8_t*>("b"),
                                    1, r);
     }},
    {"AuthorizedSendText",
     [](IRestClient& c, ITokenRequest* r) {
       return c.AuthorizedSendText(u"PUT", u"http://h/r", u"x", 2, r);
     }},
    {"AuthorizedSendNoBody",
     [](IRestClient& c, ITokenRequest* r) {
       return c.AuthorizedSendNoBody(u"GET", u"http://h/r", r);
     }},
};

using AuthorizedSendAnswer = OAuthFlow;

TEST_F(AuthorizedSendAnswer, A401ForgetsTheTokenWithoutAResend) {
  struct Case {
    int32_t sendResult;
    int32_t status;
    bool forgotten;
  };
  const Case cases[] = {
      {1, 401, true},  {1, 200, false}, {1, 403, false},
      {1, 404, false}, {1, 500, false}, {-102, 401, false},  // a failed send has no status to read
  };
  int variant = 0;
  for (const SendForm& form : kSendForms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(form.name) + ", status " + std::to_string(c.status) +
                   ", send result " + std::to_string(c.sendResult));
      const std::string id = "send-case-" + std::to_string(variant++);
      request.setClientId(std::u16string(id.begin(), id.end()));
      Script().answers.push_back({1, u"dead", 0, std::nullopt});  // no lifetime: kept for good
      transport->sendResult = c.sendResult;
      transport->statusCode = c.status;
      const size_t sentBefore = transport->sentAuthorizations.size();
      EXPECT_EQ(form.send(*client, &request), c.sendResult);
      EXPECT_EQ(transport->sentAuthorizations.size(), sentBefore + 1) << "sent once, not resent";

      transport->sendResult = 1;
      transport->statusCode = 200;
      const int before = Script().exchanges;
      ASSERT_EQ(form.send(*client, &request), 1);
      EXPECT_EQ(Script().exchanges - before, c.forgotten ? 1 : 0);
      const std::string fresh = "Bearer token-" + std::to_string(before + 1);
      EXPECT_EQ(transport->sentAuthorizations.back(),
                c.forgotten ? std::u16string(fresh.begin(), fresh.end()) : u"Bearer dead");
    }
  }
}

TEST_F(AuthorizedSendAnswer, A401WithoutATokenRequestTouchesNoCachedToken) {
  for (const SendForm& form : kSendForms) {
    SCOPED_TRACE(form.name);
    ASSERT_EQ(form.send(*client, &request), 1);
    transport->statusCode = 401;
    ASSERT_EQ(form.send(*client, nullptr), 1);
    transport->statusCode = 200;
    const int before = Script().exchanges;
    ASSERT_EQ(form.send(*client, &request), 1);
    EXPECT_EQ(Script().exchanges, before);
  }
}

// RFC 6750 2.1: b64token = 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+"
// / "/" ) *"=". The module checks what any OAuth component hands out.
TEST_F(AuthorizedSendAnswer, OnlyB64TokensGoIntoTheAuthorizationLine) {
  struct Case {
    std::u16string token;
    bool usable;
  };
  const Case cases[] = {
      {u"mF_9.B5f-4.1JqM", true},
      {u"a~b+c/d==", true},
      {u"a;b", false},
      {u"a b", false},
      {u"a\r\nX-Injected: 1", false},
      {u"a\tb", false},
      {u"a,b", false},
      {u"=a", false},
      {u"a=b", false},
      {u"\u00E9", false},
      {u"", false},
  };
  int variant = 0;
  for (const SendForm& form : kSendForms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(form.name);
      SCOPED_TRACE(std::string(c.token.begin(), c.token.end()));
      const std::string id = "token-case-" + std::to_string(variant++);
      request.setClientId(std::u16string(id.begin(), id.end()));
      Script().answers.push_back({1, c.token, 3600, std::nullopt});
      transport->calls.clear();
      const size_t sentBefore = transport->sentAuthorizations.size();
      EXPECT_EQ(form.send(*client, &request), c.usable ? 1 : kStatusNoAccessToken);
      if (c.usable) {
        EXPECT_EQ(transport->sentAuthorizations.back(), u"Bearer " + c.token);
      } else {
        EXPECT_EQ(transport->sentAuthorizations.size(), sentBefore) << "nothing is sent";
      }
      // A refused token is not cached: the next send asks again.
      const int before = Script().exchanges;
      ASSERT_EQ(form.send(*client, &request), 1);
      EXPECT_EQ(Script().exchanges - before, c.usable ? 0 : 1);
    }
  }
}

TEST_F(AuthorizedSendAnswer, RequestAccessTokenHandsOutOnlyB64Tokens) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"mF_9.B5f-4.1JqM", 1},
      {u"a;b", kStatusNoAccessToken},
      {u"a\r\nX-Injected: 1", kStatusNoAccessToken},
      {u"", kStatusNoAccessToken},
  };
  for (const auto& [token, status] : cases) {
    SCOPED_TRACE(std::string(token.begin(), token.end()));
    Script().answers.push_back({1, token, 3600, std::nullopt});
    const char16_t* out = u"untouched";
    EXPECT_EQ(client->RequestAccessToken(&request, &out), status);
    EXPECT_EQ(std::u16string(out), status == 1 ? token : u"untouched");
  }
}

}  // namespace
}  // namespace RESTClient::test
