// Error answers (an "error" member, with any status): the error text, no
// usable token, and no secret of the request in the text even when the
// server echoes what it got.
#include <functional>

#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

using host::TokenRequest;

struct ErrorCase {
  int status;
  const char* body;
  std::u16string text;
};

using ErrorAnswer = OAuthTest;

TEST_F(ErrorAnswer, TheErrorTextHoldsCodeAndDescription) {
  const ErrorCase cases[] = {
      {400, R"({"error":"invalid_grant","error_description":"The password is wrong"})",
       u"invalid_grant: The password is wrong"},
      {200, R"({"error":"invalid_grant","error_description":"The password is wrong"})",
       u"invalid_grant: The password is wrong"},
      {401, R"({"error":"invalid_client"})", u"invalid_client"},
      {400, R"({"error":"invalid_scope","error_description":""})", u"invalid_scope"},
      {400, R"({"error":"invalid_request","error_description":5})", u"invalid_request"},
      {503, R"({"error":"temporarily_unavailable","error_description":"\u00dcberlastet"})",
       u"temporarily_unavailable: \u00DCberlastet"},
      {400, R"({"error":"invalid_request","error_description":"a\nb\u0007c\u009bd"})",
       u"invalid_request: a\uFFFDb\uFFFDc\uFFFDd"},
      {400, R"({"error":"\u001b[31mred"})", u"\uFFFD[31mred"},
      {400, R"({"error":""})", u""},
      {500, R"({"error":"server_error","error_uri":"https://e.example/"})", u"server_error"},
  };
  for (const ErrorCase& error : cases) {
    SCOPED_TRACE(error.body);
    server.enqueue(JsonAnswer(error.status, error.body));
    ResponsePointer response = SendForResponse();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), error.text);
    // The status is passed on as received, so an error sent with 200 reports 200.
    EXPECT_EQ(response->GetHttpStatus(), error.status);
  }
}

// RFC 6749 5.2: "error" is a single ASCII error code. A number, an array
// or an object is no code and is never turned into text.
TEST_F(ErrorAnswer, AnErrorThatIsNoStringRefusesTheAnswer) {
  // The last two cases show that neither a token nor a valid code in an earlier duplicate member
  // makes up for an "error" of the wrong type.
  const std::pair<int, const char*> cases[] = {
      {400, R"({"error":42})"},
      {400, R"({"error":true})"},
      {401, R"({"error":["invalid_grant"]})"},
      {400, R"({"error":{"code":"invalid_grant"}})"},
      {200, R"({"access_token":"t","error":[]})"},
      {200, R"({"error":"invalid_grant","error":{}})"},
  };
  for (const auto& [status, body] : cases) {
    SCOPED_TRACE(body);
    server.enqueue(JsonAnswer(status, body));
    ExpectFailure(kOAuthMalformedErrorAnswer, true);
  }
}

// The error wins over a token in the same answer, even with status 200. The nullopt stands for a
// getter that returned -1 and a null text.
TEST_F(ErrorAnswer, AnErrorAnswerHandsOutNoToken) {
  server.enqueue(JsonAnswer(200, R"({"error":"invalid_grant","access_token":"t"})"));
  ResponsePointer response = SendForResponse();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), std::nullopt);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), u"invalid_grant");
}

// A null member is treated as if it were absent, so the token beside it stays usable.
TEST_F(ErrorAnswer, ANullErrorIsNoError) {
  server.enqueue(JsonAnswer(200, R"({"error":null,"access_token":"t"})"));
  ResponsePointer response = SendForResponse();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), std::nullopt);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"t");
}

// Escapes a text for a JSON string (the echoes below are ASCII).
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Only the quote and the backslash are escaped, which is enough for ASCII without control
    // characters: a"b becomes "a\"b", with the outer quotes included.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

struct EchoCase {
  const char* name;
  // Runs after the common fields are set, so a case may override them or add its own.
  std::function<void(TokenRequest&)> setUp;
  std::u16string text;  // what GetError gives
};

TEST_F(ErrorAnswer, SecretsThatTheServerEchoesAreRedacted) {
  // The endpoint puts everything it got into its error description.
  server.setHandler([](const RecordedRequest& got) {
    const std::string echo =
        "got " + got.body + " auth=" + got.header("Authorization").value_or("none");
    // JsonString brings its own quotes, which is why the text before it ends at the colon.
    return JsonAnswer(400,
                      R"({"error":"invalid_grant","error_description":)" + JsonString(echo) + "}");
  });
  // Secrets have to be found as they were sent, not just as they were set: the password
  // "hunter2@x" is echoed as "hunter2%40x", and the Basic credentials as Base64. The user name and
  // client_id stay readable. Matching is by substring, so the password "grant" also turns
  // "grant_type" into "[redacted]_type", while the registered code "invalid_grant" in front stays
  // whole.
  const EchoCase cases[] = {
      {"password, and client secret in Basic",
       [](TokenRequest& r) {
         r.setPassword(u"hunter2@x");
         r.setClientId(u"app");
         r.setClientSecret(u"s3cr/t");
       },
       u"invalid_grant: got grant_type=password&username=alice&password=[redacted] "
       u"auth=Basic [redacted]"},
      {"client secret in the body",
       [](TokenRequest& r) {
         r.setClientId(u"app");
         r.setClientSecret(u"s3cr/t");
         r.setClientAuthentication(kClientAuthenticationBody);
       },
       u"invalid_grant: got grant_type=password&username=alice&password=[redacted]"
       u"&client_id=app&client_secret=[redacted] auth=none"},
      {"refresh token and extra parameter",
       [](TokenRequest& r) {
         r.setGrantType(u"refresh_token");
         // Value 0 of this grant goes out as refresh_token. The user name and password set before
         // it do not appear in the body.
         r.setValue(0, u"rt-1");
         r.addBodyParameter(u"client_assertion", u"eyJ.x.y");
       },
       u"invalid_grant: got grant_type=refresh_token&refresh_token=[redacted]"
       u"&client_assertion=[redacted] auth=none"},
      {"a secret inside the registered code leaves the code whole",
       [](TokenRequest& r) { r.setPassword(u"grant"); },
       u"invalid_grant: got [redacted]_type=password&username=alice&password=[redacted] "
       u"auth=none"},
  };
  for (const EchoCase& echo : cases) {
    SCOPED_TRACE(echo.name);
    // A new request for each case keeps client credentials and extra parameters of the previous
    // case out of this one.
    request = FreshRequest();
    request.setGrantType(u"password");
    request.setUserName(u"alice");
    request.setPassword(u"wonderland");
    echo.setUp(request);
    ResponsePointer response = SendForResponse();
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), echo.text);
  }
}

// Unlike "invalid_grant" above, a code that is not registered gets no exemption, since a server
// could place a secret in it.
TEST_F(ErrorAnswer, AnUnregisteredCodeIsRedactedToo) {
  request.setPassword(u"hunter2");
  server.enqueue(JsonAnswer(400, R"({"error":"wrong_hunter2"})"));
  ResponsePointer response = SendForResponse();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetError), u"wrong_[redacted]");
}

}  // namespace
}  // namespace RESTClient::test
