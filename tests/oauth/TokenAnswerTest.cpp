// Successful answers: what each member of the JSON object turns into, and
// which access tokens may be handed out as bearer tokens.
#include <limits>

#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

// Upper end of the clamp, 2147483647. GetExpiresIn yields an int32_t, so any larger lifetime has
// to come out as exactly this value rather than wrap into a negative one.
constexpr int32_t kMaxSeconds = std::numeric_limits<int32_t>::max();

class TokenAnswer : public OAuthTest {
 protected:
  // Queues one JSON answer and then sends the fixture's request, in that order, so that the answer
  // is waiting when the request arrives. Each call uses up one answer, which lets a test call it
  // in a loop on the same server. Callers check the result for null before they dereference it.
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
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"2YiagJIBHsa1lBjecCOlKI");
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
  // Texts show absence as nullopt, but the lifetime is a plain number: an absent expires_in reads
  // as 0, just like one that was sent as 0. The 201 below shows that 200 is not the only status
  // taken as success.
  EXPECT_EQ(response->GetExpiresIn(), 0);
  EXPECT_EQ(response->GetHttpStatus(), 201);
}

// The fraction is dropped, not rounded, and the result is then held between 0 and kMaxSeconds:
// 3599.9 gives 3599, 36e-1 is 3.6 and gives 3, 0.00036e7 gives 3600, and -5 gives 0. A string
// counts only when the whole of it is a number, so "12abc", " 60" and "60." give 0 instead of
// their leading digits. No unusable value makes the answer fail; it just reads as 0.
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
      {R"("expires_in":"3600s")", 0},
      {R"("expires_in":"0003600")", 3600},
      // Numbers of any size and form that JSON allows, read exactly.
      {R"("expires_in":1e400)", kMaxSeconds},
      {R"("expires_in":-1e400)", 0},
      {R"("expires_in":1e-400)", 0},
      {R"("expires_in":1E+3)", 1000},
      {R"("expires_in":36e-1)", 3},
      {R"("expires_in":0.00036e7)", 3600},
      {R"("expires_in":0e999999999999999999999)", 0},
      {R"("expires_in":2147483646.99)", kMaxSeconds - 1},
      {R"("expires_in":2147483647.5)", kMaxSeconds},
      {R"("expires_in":12345678901)", kMaxSeconds},
      {R"("expires_in":-0)", 0},
  };
  for (const auto& [member, expected] : cases) {
    SCOPED_TRACE(member);
    // The member is spliced in behind a valid access token, so the lifetime is the only thing that
    // varies between cases.
    ResponsePointer response = Answer(200, std::string(R"({"access_token":"t",)") + member + "}");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->GetExpiresIn(), expected);
  }
  // A 1 followed by 399 zeros, 10 to the power 399, lies far beyond the largest double (about
  // 1.8e308) and is written without an exponent. It must be clamped like 1e400, whatever the
  // number of digits.
  const std::string digits400 = "1" + std::string(399, '0');
  ResponsePointer response = Answer(200, R"({"access_token":"t","expires_in":)" + digits400 + "}");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->GetExpiresIn(), kMaxSeconds);
}

// Any member may hold any JSON value: a number beyond every binary
// floating-point type does not make the answer fail.
TEST_F(TokenAnswer, AnyNumberElsewhereLeavesTheAnswerUsable) {
  // The oversized number stands last, behind the two members checked below, and once inside an
  // array, so values that are merely skipped must be tolerated at any depth too.
  for (const char* member : {R"("n":1e400)", R"("n":-1e400)", R"("n":[1e99999])",
                             R"("n":123456789012345678901234567890)"}) {
    SCOPED_TRACE(member);
    ResponsePointer response =
        Answer(200, std::string(R"({"access_token":"t","expires_in":60,)") + member + "}");
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"t");
    EXPECT_EQ(response->GetExpiresIn(), 60);
  }
}

// The type is compared without regard to case but otherwise exactly: "Bearer " with its trailing
// space, an empty text and the number 1 are all other types. A missing or null type counts as
// bearer. With another type the request still succeeds and reports no error; only the token is
// withheld.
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
    // The first arm is spelled out as an optional so that nullopt can convert to it; a bare u"t"
    // would leave the conditional without a common type.
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken),
              usable ? std::optional<std::u16string>(u"t") : std::nullopt);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), std::nullopt);
  }
}

// A bearer token goes into an Authorization header as it is, so it must be
// a b64token (RFC 6750 2.1); one that is not refuses the answer. A member
// that is no string is no token.
TEST_F(TokenAnswer, AnAccessTokenMustBeAB64Token) {
  // `result` is what Send returns, 1 for success. `token` is compared only on success, so it is
  // nullopt both for refused answers and for those that succeed without a token.
  struct Case {
    const char* member;
    int32_t result;
    std::optional<std::u16string> token;
  };
  const Case cases[] = {
      {R"("access_token":"a-b.c_d~e+f/g=")", 1, u"a-b.c_d~e+f/g="},
      {R"("access_token":"mF_9.B5f-4.1JqM")", 1, u"mF_9.B5f-4.1JqM"},
      {R"("access_token":"YWJj==")", 1, u"YWJj=="},
      {R"("access_token":"with space")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"a;b")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"a,b")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"a=b")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"=ab")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"line\r\nInjected: 1")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"tab\there")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"nul\u0000")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":"\u00e9")", kOAuthInvalidAccessToken, std::nullopt},
      {R"("access_token":null)", 1, std::nullopt},
      {R"("access_token":42)", 1, std::nullopt},
      {R"("access_token":{"t":1})", 1, std::nullopt},
      {R"("no_token":"t")", 1, std::nullopt},
      // A token of another type is not handed out, whatever it holds.
      {R"("access_token":"a b","token_type":"MAC")", 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    server.enqueue(JsonAnswer(200, std::string("{") + c.member + "}"));
    ResponsePointer response;
    // Calls Send itself, as the result code is under test here and differs from row to row.
    ASSERT_EQ(Send(request, response), c.result);
    if (c.result == 1) {
      ASSERT_NE(response, nullptr);
      EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), c.token);
    }
  }
}

TEST_F(TokenAnswer, EveryFormOfJsonIsRead) {
  const std::pair<std::string, std::u16string> cases[] = {
      {" \t\r\n{ \"access_token\" : \"t\" , \"scope\" : \"a\" } \n", u"a"},
      {"\xEF\xBB\xBF{\"access_token\":\"t\",\"scope\":\"bom\"}", u"bom"},
      {R"({"access_token":"t","scope":"\"\\\/\b\f\n\r\t"})", u"\"\\/\b\f\n\r\t"},
      {R"({"access_token":"t","scope":"\u00e9\u20AC\ud83d\ude00"})", u"\u00E9\u20AC\U0001F600"},
      {"{\"access_token\":\"t\",\"scope\":\"\xC3\xA9\xF0\x9F\x98\x80\x7F\"}",
       u"\u00E9\U0001F600\x7F"},
      {R"({"access_token":"t","x":{"scope":"inner"},"scope":"outer","y":[{"scope":1}]})", u"outer"},
      {R"({"scope":"first","access_token":"t","scope":"last"})", u"last"},
      {R"({"access_token":"t","a":[],"b":{},"c":[true,false,null,-0.5e-3],"scope":"s"})", u"s"},
  };
  for (const auto& [body, scope] : cases) {
    SCOPED_TRACE(body);
    ResponsePointer response = Answer(200, body);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"t");
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetScope), scope);
  }
}

// Two responses are held at once, and the older one is read after the newer request has finished
// and its response is gone. Storage shared between responses would show up as "two" or as a
// dangling text.
TEST_F(TokenAnswer, ResponsesLiveOnTheirOwn) {
  ResponsePointer first = Answer(200, R"({"access_token":"one","scope":"a"})");
  ResponsePointer second = Answer(200, R"({"access_token":"two"})");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const char16_t* token = nullptr;
  // The pointer is fetched before the second response is released and is not fetched again, so the
  // comparison below reads the very memory handed out here.
  ASSERT_EQ(first->GetAccessToken(&token), 1);
  second.reset();
  EXPECT_EQ(std::u16string(token), u"one");
  EXPECT_EQ(TextOf(*first, &ITokenResponse::GetScope), u"a");
}

TEST_F(TokenAnswer, ANullOutPointerIsRefused) {
  // The body carries both members, so the -1 below comes from the null pointer and not from a
  // missing value.
  ResponsePointer response = Answer(200, R"({"access_token":"t","error":"x"})");
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(response->GetAccessToken(nullptr), -1);
  EXPECT_EQ(response->GetError(nullptr), -1);
}

}  // namespace
}  // namespace RESTClient::test
