// Exchanges that give no response: transport failures, answers too large,
// redirects, answers that are no JSON object, and HTTP errors without an
// OAuth error. Also the failure values themselves. (The TLS handshakes are
// in TlsExchangeTest.cpp.)
#include <set>
#include <string_view>

#include "OAuthFixture.h"
#include "support/HostileServer.h"

namespace RESTClient::test {
namespace {

// A JSON object with a usable token, padded to exactly `size` bytes.
std::string TokenAnswerOfSize(size_t size) {
  const std::string head = R"({"access_token":"t","padding":")";
  const std::string tail = "\"}";
  // The size must be at least that of head and tail together, 33 bytes; the subtraction is
  // unsigned and would wrap to a huge count below that. A size of 40 gives 40 - 31 - 2 = 7 padding
  // characters.
  return head + std::string(size - head.size() - tail.size(), 'x') + tail;
}

using ExchangeFailure = OAuthTest;

// The false makes ExpectFailure check that the fixture's own server received no request.
TEST_F(ExchangeFailure, AClosedPortIsAConnectFailure) {
  const RefusingPort refusing;
  request.setTokenLocation(Widen("http://127.0.0.1:" + std::to_string(refusing.port()) + "/token"));
  ExpectFailure(kOAuthConnectFailed, false);
}

// The fixture's server is addressed with https here. The true only skips the check for zero
// requests; it does not demand that one was recorded.
TEST_F(ExchangeFailure, AServerThatSpeaksNoTlsIsATlsFailure) {
  request.setTokenLocation(Widen("https://127.0.0.1:" + std::to_string(server.port()) + "/token"));
  ExpectFailure(kOAuthTlsFailed, true);
}

TEST_F(ExchangeFailure, AConnectionClosedWithoutAnswerIsLost) {
  ScriptedResponse close;
  close.closeWithoutAnswer = true;
  server.enqueue(close);
  ExpectFailure(kOAuthConnectionLost, true);
}

// One byte over the limit is enough. The chunked form announces no total length, so there the
// limit has to be enforced on the bytes as they arrive.
TEST_F(ExchangeFailure, AnAnswerLargerThanOneMebibyteIsRefused) {
  for (const bool chunked : {false, true}) {
    SCOPED_TRACE(chunked ? "chunked" : "with Content-Length");
    ScriptedResponse large = JsonAnswer(200, TokenAnswerOfSize(kOAuthAnswerLimit + 1));
    large.chunked = chunked;
    server.enqueue(large);
    ExpectFailure(kOAuthAnswerTooLarge, true);
  }
}

// The limit is inclusive, and the body is valid JSON, so a token must come out.
TEST_F(ExchangeFailure, AnAnswerOfExactlyOneMebibyteIsRead) {
  ScriptedResponse exact = JsonAnswer(200, TokenAnswerOfSize(kOAuthAnswerLimit));
  exact.chunked = true;
  server.enqueue(exact);
  ResponsePointer response = SendForResponse();
  ASSERT_NE(response, nullptr);
  EXPECT_EQ(TextOf(*response, &ITokenResponse::GetAccessToken), u"t");
}

TEST_F(ExchangeFailure, ARedirectIsNeverFollowed) {
  for (const int status : {301, 302, 303, 307, 308}) {
    SCOPED_TRACE(status);
    // The count grows over the loop, so each round compares with its own start. The redirect
    // points to the same server, so following it would add a second request. The token in the
    // redirect's body must not be used either.
    const size_t before = server.requestCount();
    ScriptedResponse redirect = ScriptedResponse::Redirect(status, server.url("/elsewhere"));
    redirect.body = R"({"access_token":"t"})";
    server.enqueue(redirect);
    ExpectFailure(kOAuthRedirected, true);
    EXPECT_EQ(server.requestCount(), before + 1);
  }
}

struct AnswerCase {
  int status;
  std::string body;
  int32_t expected;
};

TEST_F(ExchangeFailure, AnswersThatAreNoUsableJsonGiveNoResponse) {
  // An answer must be valid JSON first and an object second, which separates the two failures. The
  // nested arrays take 800000 bytes, below the size limit, so they fail for their type and not
  // their length. "1e400" is valid JSON syntax although a double cannot hold it. The string cases
  // cover lone surrogates, both escaped and as raw bytes, an overlong UTF-8 sequence and a raw
  // tab. With an error status and no usable "error" member, the HTTP error is reported whether or
  // not the body is JSON.
  const AnswerCase cases[] = {
      {200, "access_token=t", kOAuthNotJson},
      {200, "", kOAuthNotJson},
      {200, R"({"access_token":"t")", kOAuthNotJson},
      {200, "{\"access_token\":\"\xFF\"}", kOAuthNotJson},
      {200, R"([{"access_token":"t"}])", kOAuthNotJsonObject},
      {200, R"("access_token")", kOAuthNotJsonObject},
      {200, "null", kOAuthNotJsonObject},
      {200, std::string(400000, '[') + std::string(400000, ']'), kOAuthNotJsonObject},
      {200, R"({"access_token":"t",})", kOAuthNotJson},
      {200, R"({"access_token":"t"} x)", kOAuthNotJson},
      {200, R"({"access_token":"t","n":01})", kOAuthNotJson},
      {200, R"({"access_token":"t","n":1.})", kOAuthNotJson},
      {200, R"({"access_token":"\ud800"})", kOAuthNotJson},
      {200, R"({"access_token":"t","s":"\udc00\ud800"})", kOAuthNotJson},
      {200, "{\"access_token\":\"t\",\"s\":\"\xED\xA0\x80\"}", kOAuthNotJson},
      {200, "{\"access_token\":\"t\",\"s\":\"\xC0\xAF\"}", kOAuthNotJson},
      {200, "{\"access_token\":\"t\",\"s\":\"a\tb\"}", kOAuthNotJson},
      {200, R"({"access_token":"t","b":tru})", kOAuthNotJson},
      {200, R"({"access_token" "t"})", kOAuthNotJson},
      {200, "1e400", kOAuthNotJsonObject},
      {500, "Internal Server Error", kOAuthHttpError},
      {500, R"({"message":"down"})", kOAuthHttpError},
      {400, R"({"error":null})", kOAuthHttpError},
      {404, R"(["error"])", kOAuthHttpError},
  };
  for (const AnswerCase& answer : cases) {
    // Cut to 40 characters, since one body is 800000 characters long.
    SCOPED_TRACE(answer.body.substr(0, 40));
    SCOPED_TRACE(answer.status);
    server.enqueue(JsonAnswer(answer.status, answer.body));
    ExpectFailure(answer.expected, true);
  }
}

TEST(OAuthFailure, ValuesAreDistinctNamedAndApartFromOtherComponents) {
  // The list is kept by hand: a new failure value is checked only once it is added here.
  const int32_t values[] = {
      kOAuthFailed,
      kOAuthInvalidArgument,
      kOAuthOutOfMemory,
      kOAuthMissingTokenLocation,
      kOAuthBadTokenLocation,
      kOAuthMissingGrantType,
      kOAuthMissingValue,
      kOAuthInvalidText,
      kOAuthInvalidParameter,
      kOAuthInvalidHeader,
      kOAuthInvalidOption,
      kOAuthTransportFailed,
      kOAuthDnsFailed,
      kOAuthConnectFailed,
      kOAuthTlsFailed,
      kOAuthTimedOut,
      kOAuthConnectionLost,
      kOAuthAnswerTooLarge,
      kOAuthRedirected,
      kOAuthHttpError,
      kOAuthNotJson,
      kOAuthNotJsonObject,
      kOAuthInsecureTokenLocation,
      kOAuthMalformedErrorAnswer,
      kOAuthInvalidAccessToken,
  };
  std::set<int32_t> seenValues;
  std::set<std::string_view> seenTexts;
  for (const int32_t value : values) {
    // Together the two bounds allow -499 to -400.
    EXPECT_LE(value, -400);
    EXPECT_GT(value, -500);
    EXPECT_TRUE(seenValues.insert(value).second) << value;
    const char* text = OAuthFailureText(value);
    // This has to stop the test, because the next line builds a string_view from the pointer,
    // which must not be null.
    ASSERT_NE(text, nullptr) << value;
    EXPECT_TRUE(seenTexts.insert(text).second) << text;
  }
  EXPECT_STREQ(OAuthFailureText(1), "success");
  // Values outside the component's range have no text, so callers that print one must allow for
  // null.
  EXPECT_EQ(OAuthFailureText(-1), nullptr);
  EXPECT_EQ(OAuthFailureText(-100), nullptr);
}

}  // namespace
}  // namespace RESTClient::test
