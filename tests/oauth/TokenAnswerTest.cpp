// Successful answers: what each member of the JSON object turns into, and
// which access tokens may be handed out as bearer tokens.
#include <limits>

#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max();

class TokenAnswer : public OAuthTest {
 protected:
  ResponsePointer Answer(int status, std::string json) {
    server.enqueue(JsonAnswer(status, std::move(json)));
    return SendForResponse();
  }
};

TEST_F(TokenAnswer, EveryMemberOfAFullAnswerIsHandedOut) {
  ResponsePointer response = Answer(200, R"({"access_token":"2YotnFZFEjr1zCsicMWpAA",)"
                                         R"("token_type":"Bearer","expires_in":3600,)"
                                         R"("refresh_token":"tGzv3JOkF0XG5Qx2TlKWIA",)"
                                         R"("scope":"read \u00fcber","example_parameter":"x"})");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"2YotnFZFEjr1zCsicMWpAA");
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetTokenType), u"Bearer");
  EXPECT_EQ(response->GetExpiresIn(), 3600);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetRefreshToken), u"tGzv3JOkF0XG5Qx2TlKWIA");
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetScope), u"read \u00FCber");
  EXPECT_EQ(response->GetHttpStatus(), 200);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), std::nullopt);
}

TEST_F(TokenAnswer, AbsentMembersAreAbsent) {
  ResponsePointer response = Answer(201, R"({"access_token":"t"})");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"t");
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetTokenType), std::nullopt);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetRefreshToken), std::nullopt);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetScope), std::nullopt);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), std::nullopt);
  EXPECT_EQ(response->GetExpiresIn(), 0);
  EXPECT_EQ(response->GetHttpStatus(), 201);
}

TEST_F(TokenAnswer, ExpiresInIsANumberOrANumericStringClampedToInt32) {
  const std::pair<const char*, int32_t> cases[] = {
      {R"("expires_in":3600)", 3600},
      {R"("expires_in":"3600")", 3600},
      {R"("expires_in":0)", 0},
      {R"("expires_in":-5)", 0},
      {R"("expires_in":"-5")", 0},
      {R"("expires_in":null)", 0},
      {R"("unrelated":1)", 0},
      {R"("expires_in":3599.9)", 3599},
      {R"("expires_in":"3599.9")", 3599},
      {R"("expires_in":2147483647)", kMaxSeconds},
      {R"("expires_in":2147483648)", kMaxSeconds},
      {R"("expires_in":18446744073709551615)", kMaxSeconds},
      {R"("expires_in":1e300)", kMaxSeconds},
      {R"("expires_in":-1e300)", 0},
      {R"("expires_in":"99999999999999999999")", kMaxSeconds},
      {R"("expires_in":"abc")", 0},
      {R"("expires_in":"12abc")", 0},
      {R"("expires_in":" 60")", 0},
      {R"("expires_in":"60.")", 0},
      {R"("expires_in":"")", 0},
      {R"("expires_in":true)", 0},
      {R"("expires_in":[60])", 0},
  };
  for (const auto& [member, expected] : cases) {
    SCOPED_TRACE(member);
    ResponsePointer response = Answer(200, std::string(R"({"access_token":"t",)") + member + "}");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetExpiresIn(), expected);
  }
}

TEST_F(TokenAnswer, OnlyBearerTokensAreHandedOut) {
  const std::pair<const char*, bool> cases[] = {
      {R"("token_type":"Bearer")", true},   {R"("token_type":"bearer")", true},
      {R"("token_type":"BEARER")", true},   {R"("unrelated":1)", true},
      {R"("token_type":null)", true},       {R"("token_type":"MAC")", false},
      {R"("token_type":"DPoP")", false},    {R"("token_type":"")", false},
      {R"("token_type":"Bearer ")", false}, {R"("token_type":1)", false},
  };
  for (const auto& [member, usable] : cases) {
    SCOPED_TRACE(member);
    ResponsePointer response = Answer(200, std::string(R"({"access_token":"t",)") + member + "}");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken),
              usable ? std::optional<std::u16string>(u"t") : std::nullopt);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), std::nullopt);
  }
}

TEST_F(TokenAnswer, AnAccessTokenMustBeVisibleAscii) {
  const std::pair<const char*, std::optional<std::u16string>> cases[] = {
      {R"("access_token":"a-b.c_d~e+f/g=")", u"a-b.c_d~e+f/g="},
      {R"("access_token":"with space")", u"with space"},
      {R"("access_token":"")", std::nullopt},
      {R"("access_token":"line\r\nInjected: 1")", std::nullopt},
      {R"("access_token":"tab\there")", std::nullopt},
      {R"("access_token":"\u00e9")", std::nullopt},
      {R"("access_token":null)", std::nullopt},
      {R"("access_token":42)", std::nullopt},
      {R"("access_token":{"t":1})", std::nullopt},
      {R"("no_token":"t")", std::nullopt},
  };
  for (const auto& [member, expected] : cases) {
    SCOPED_TRACE(member);
    ResponsePointer response = Answer(200, std::string("{") + member + "}");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), expected);
  }
}

TEST_F(TokenAnswer, ResponsesLiveOnTheirOwn) {
  ResponsePointer first = Answer(200, R"({"access_token":"one","scope":"a"})");
  ResponsePointer second = Answer(200, R"({"access_token":"two"})");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const char16_t* token = nullptr;
  ASSERT_EQ(first->GetAccessToken(&token), 1);
  second.reset();
  EXPECT_EQ(std::u16string(token), u"one");
  EXPECT_EQ(TextOf(*first, &ITokenResponse::GetScope), u"a");
}

TEST_F(TokenAnswer, ANullOutPointerIsRefused) {
  ResponsePointer response = Answer(200, R"({"access_token":"t","error":"x"})");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->GetAccessToken(nullptr), -1);
  EXPECT_EQ(response->GetError(nullptr), -1);
}

}  // namespace
}  // namespace RESTClient::test
