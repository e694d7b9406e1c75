// Token requests that the component refuses before anything is sent: each
// reason has its own failure value, no response is written and the token
// endpoint sees no traffic.
#include <functional>
#include <limits>

#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

using host::TokenRequest;

// A token request whose options or lists hold what the host's
// TokenRequest never would, as another host's object might.
class MisbehavingRequest : public TokenRequest {
 public:
  // While one of these three is empty, its getter gives the answer of TokenRequest; once set, the
  // getter hands out the number unchecked. That is how the table gets 2 as client authentication,
  // 14 as secure protocol and -1 as time-out to the component.
  std::optional<int32_t> clientAuthentication;
  std::optional<int32_t> secureProtocol;
  std::optional<int32_t> timeout;
  bool endlessBodyParameters = false;
  bool endlessHeaders = false;
  bool unnamedBodyParameter = false;

  int32_t GetClientAuthentication() noexcept override {
    return clientAuthentication.value_or(TokenRequest::GetClientAuthentication());
  }
  int32_t GetSecureProtocol() noexcept override {
    return secureProtocol.value_or(TokenRequest::GetSecureProtocol());
  }
  int32_t GetTimeout() noexcept override { return timeout.value_or(TokenRequest::GetTimeout()); }
  // unnamedBodyParameter is looked at first and so wins over endlessBodyParameters. With it set,
  // every index answers 1 with a null name beside a real value, so the missing name is the only
  // thing wrong with the pair.
  int32_t GetBodyParameter(const char16_t** name, const char16_t** value,
                           int32_t index) noexcept override {
    if (unnamedBodyParameter) {
      *name = nullptr;
      *value = u"v";
      return 1;
    }
    return endlessBodyParameters ? Endless(name, value)
                                 : TokenRequest::GetBodyParameter(name, value, index);
  }
  int32_t GetHeader(const char16_t** name, const char16_t** value,
                    int32_t index) noexcept override {
    return endlessHeaders ? Endless(name, value) : TokenRequest::GetHeader(name, value, index);
  }

 private:
  // Ignores the index: a caller that counts up until the answer is no longer 1 gets the same pair
  // for 0, 1, 2 and so on, and only a limit of its own ends the loop. The two literals have static
  // storage, so the pointers stay valid after the return.
  static int32_t Endless(const char16_t** name, const char16_t** value) noexcept {
    *name = u"X-Again";
    *value = u"v";
    return 1;
  }
};

// setUp gets a request that is complete and acceptable and spoils it for one reason, which
// expected names. Its parameter is a MisbehavingRequest, so the generic lambdas of the table can
// set the override fields as well as call the TokenRequest setters.
struct RefusedCase {
  const char* name;
  std::function<void(MisbehavingRequest&, const std::u16string& base)> setUp;
  int32_t expected;
};

void Location(MisbehavingRequest& r, std::u16string url) {
  r.setTokenLocation(url);
}

// `base` is "http://127.0.0.1:PORT".
const RefusedCase kRefusedCases[] = {
    {"no token location", [](auto& r, auto&) { r.setTokenLocation(std::nullopt); },
     kOAuthMissingTokenLocation},
    {"empty token location", [](auto& r, auto&) { Location(r, u""); }, kOAuthMissingTokenLocation},
    {"ftp scheme", [](auto& r, auto&) { Location(r, u"ftp://127.0.0.1/token"); },
     kOAuthBadTokenLocation},
    {"no scheme", [](auto& r, auto&) { Location(r, u"127.0.0.1/token"); }, kOAuthBadTokenLocation},
    {"user information",
     [](auto& r, auto& base) { Location(r, u"http://user:pw@" + base.substr(7) + u"/token"); },
     kOAuthBadTokenLocation},
    {"fragment", [](auto& r, auto& base) { Location(r, base + u"/token#f"); },
     kOAuthBadTokenLocation},
    {"blank", [](auto& r, auto& base) { Location(r, base + u"/to ken"); }, kOAuthBadTokenLocation},
    {"control character", [](auto& r, auto& base) { Location(r, base + u"/to\nken"); },
     kOAuthBadTokenLocation},
    {"non-ASCII character", [](auto& r, auto& base) { Location(r, base + u"/t\u00F6ken"); },
     kOAuthBadTokenLocation},
    {"no host", [](auto& r, auto&) { Location(r, u"http:///token"); }, kOAuthBadTokenLocation},
    {"a name under invalid",
     [](auto& r, auto&) { Location(r, u"https://auth.example.INVALID./t"); }, kOAuthDnsFailed},
    {"plain http to a name", [](auto& r, auto&) { Location(r, u"http://auth.example.com/token"); },
     kOAuthInsecureTokenLocation},
    {"plain http in capitals", [](auto& r, auto&) { Location(r, u"HTTP://AUTH.EXAMPLE.COM/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to a private address", [](auto& r, auto&) { Location(r, u"http://10.0.0.1/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to 128.0.0.1", [](auto& r, auto&) { Location(r, u"http://128.0.0.1/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to a name that starts like loopback",
     [](auto& r, auto&) { Location(r, u"http://127.0.0.1.example.com/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to a name under localhost",
     [](auto& r, auto&) { Location(r, u"http://localhost.example.com/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to a short form of an address",
     [](auto& r, auto&) { Location(r, u"http://127.1/t"); }, kOAuthInsecureTokenLocation},
    {"plain http to an octet above 255",
     [](auto& r, auto&) { Location(r, u"http://127.0.0.256/t"); }, kOAuthInsecureTokenLocation},
    {"plain http to another IPv6 address", [](auto& r, auto&) { Location(r, u"http://[::2]/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to a mapped IPv4 address",
     [](auto& r, auto&) { Location(r, u"http://[::ffff:127.0.0.1]/t"); },
     kOAuthInsecureTokenLocation},
    {"plain http to ::1 with a zone", [](auto& r, auto&) { Location(r, u"http://[::1%25lo]/t"); },
     kOAuthInsecureTokenLocation},
    {"no grant type", [](auto& r, auto&) { r.setGrantType(std::nullopt); }, kOAuthMissingGrantType},
    {"empty grant type", [](auto& r, auto&) { r.setGrantType(u""); }, kOAuthMissingGrantType},
    {"password grant without password", [](auto& r, auto&) { r.setPassword(std::nullopt); },
     kOAuthMissingValue},
    {"password grant without user name", [](auto& r, auto&) { r.setUserName(std::nullopt); },
     kOAuthMissingValue},
    {"authorization code grant without code",
     [](auto& r, auto&) {
       // Value 0 is the code and value 2 the code_verifier of this grant. Setting only value 2
       // makes the absent code the reason for the refusal; the redirect_uri, value 1, may be left
       // out, as a case of RequestFormTest.cpp shows.
       r.setGrantType(u"authorization_code");
       r.setValue(2, u"verifier");
     },
     kOAuthMissingValue},
    {"refresh token grant without refresh token",
     [](auto& r, auto&) { r.setGrantType(u"refresh_token"); }, kOAuthMissingValue},
    {"JWT bearer grant without assertion",
     [](auto& r, auto&) { r.setGrantType(u"urn:ietf:params:oauth:grant-type:jwt-bearer"); },
     kOAuthMissingValue},
    {"token exchange without subject token type",
     [](auto& r, auto&) {
       r.setGrantType(u"urn:ietf:params:oauth:grant-type:token-exchange");
       r.setValue(0, u"subject");
     },
     kOAuthMissingValue},
    {"client secret without client id", [](auto& r, auto&) { r.setClientSecret(u"s"); },
     kOAuthMissingValue},
    {"a value of a custom grant without a name",
     [](auto& r, auto&) {
       // A grant the component has no parameter names for needs a value name beside each value;
       // value 0 has none here, so there is nothing to send "credential" under.
       r.setGrantType(u"urn:example:custom");
       r.setValue(0, u"credential");
     },
     kOAuthInvalidParameter},
    {"an empty value name",
     [](auto& r, auto&) {
       r.setValue(1, u"x");
       r.setValueName(1, u"");
     },
     kOAuthInvalidParameter},
    {"an extra grant_type", [](auto& r, auto&) { r.addBodyParameter(u"grant_type", u"other"); },
     kOAuthInvalidParameter},
    {"an extra scope beside the scope",
     [](auto& r, auto&) {
       r.setScope(u"a");
       r.addBodyParameter(u"scope", u"b");
     },
     kOAuthInvalidParameter},
    {"a value named like the grant's own parameter",
     [](auto& r, auto&) {
       r.setValue(0, u"x");
       // The password grant sends the user name as username, so the body would hold that name
       // twice, once with alice and once with x.
       r.setValueName(0, u"username");
     },
     kOAuthInvalidParameter},
    {"an extra client_secret beside body authentication",
     [](auto& r, auto&) {
       r.setClientId(u"c");
       r.setClientSecret(u"s");
       // This puts client_id and client_secret into the body, which is what makes the extra
       // client_secret a duplicate. Without it the credentials go out in an Authorization header,
       // as RequestFormTest.cpp shows.
       r.setClientAuthentication(kClientAuthenticationBody);
       r.addBodyParameter(u"client_secret", u"t");
     },
     kOAuthInvalidParameter},
    {"a body parameter without a name", [](auto& r, auto&) { r.unnamedBodyParameter = true; },
     kOAuthInvalidParameter},
    {"more body parameters than the limit", [](auto& r, auto&) { r.endlessBodyParameters = true; },
     kOAuthInvalidParameter},
    {"an unpaired surrogate in the password",
     [](auto& r, auto&) { r.setPassword(std::u16string(u"pa") + char16_t(0xD800) + u"ss"); },
     kOAuthInvalidText},
    {"a lone low surrogate in a header value",
     [](auto& r, auto&) { r.addHeader(u"X-A", std::u16string(1, char16_t(0xDC00))); },
     kOAuthInvalidText},
    {"a header name that is no token", [](auto& r, auto&) { r.addHeader(u"Bad Name", u"v"); },
     kOAuthInvalidHeader},
    {"a header value with CR LF", [](auto& r, auto&) { r.addHeader(u"X-A", u"v\r\nInjected: 1"); },
     kOAuthInvalidHeader},
    {"Content-Type", [](auto& r, auto&) { r.addHeader(u"content-type", u"text/plain"); },
     kOAuthInvalidHeader},
    {"Content-Length", [](auto& r, auto&) { r.addHeader(u"Content-Length", u"0"); },
     kOAuthInvalidHeader},
    {"Host", [](auto& r, auto&) { r.addHeader(u"HOST", u"elsewhere"); }, kOAuthInvalidHeader},
    {"Transfer-Encoding", [](auto& r, auto&) { r.addHeader(u"Transfer-Encoding", u"chunked"); },
     kOAuthInvalidHeader},
    {"Authorization beside Basic",
     [](auto& r, auto&) {
       // With an id and a secret and no other choice of client authentication, the component
       // writes an Authorization header of its own; the one added below would be the second.
       r.setClientId(u"c");
       r.setClientSecret(u"s");
       r.addHeader(u"Authorization", u"Bearer x");
     },
     kOAuthInvalidHeader},
    {"more headers than the limit", [](auto& r, auto&) { r.endlessHeaders = true; },
     kOAuthInvalidHeader},
    {"client authentication out of range", [](auto& r, auto&) { r.clientAuthentication = 2; },
     kOAuthInvalidOption},
    {"secure protocol out of range", [](auto& r, auto&) { r.secureProtocol = 14; },
     kOAuthInvalidOption},
    {"negative time-out", [](auto& r, auto&) { r.timeout = -1; }, kOAuthInvalidOption},
};

using RefusedRequest = OAuthTest;

// Every case starts from the same complete password grant on a new request object, so nothing that
// one case sets can reach the next. Send also fails the test if a response was written beside a
// result other than 1.
TEST_F(RefusedRequest, EachReasonHasItsOwnValueAndNothingIsSent) {
  std::u16string base = EndpointUrl("/");
  base.pop_back();
  for (const RefusedCase& refused : kRefusedCases) {
    SCOPED_TRACE(refused.name);
    MisbehavingRequest misbehaving;
    misbehaving.setTokenLocation(base + u"/token");
    misbehaving.setGrantType(u"password");
    misbehaving.setUserName(u"alice");
    misbehaving.setPassword(u"wonderland");
    // Runs after the four settings so that it can replace or clear them; before them, a cleared
    // grant type would be filled in again.
    refused.setUp(misbehaving, base);
    ResponsePointer response;
    const int32_t result = Send(misbehaving, response);
    EXPECT_EQ(result, refused.expected) << OAuthFailureText(result);
  }
  // Counted once for the whole table, since the server lives as long as the test. A request from
  // any case shows up here, but without the name of the case, because the trace ends with the loop
  // body.
  EXPECT_EQ(server.requestCount(), 0u);
}

// Calls the client directly, as Send takes its request by reference. The pointer starts as null,
// so the check after the first call shows that no response was handed out with the refusal.
TEST_F(RefusedRequest, NullArgumentsAreRefused) {
  ITokenResponse* response = nullptr;
  EXPECT_EQ(client->SendTokenRequest(nullptr, &response), kOAuthInvalidArgument);
  EXPECT_EQ(response, nullptr);
  EXPECT_EQ(client->SendTokenRequest(&request, nullptr), kOAuthInvalidArgument);
  EXPECT_EQ(server.requestCount(), 0u);
}

// Plain http is accepted where it stays on this machine. The endpoint
// listens on 127.0.0.1 only, so the other loopback spellings pass the check
// and then find nothing listening.
TEST_F(RefusedRequest, PlainHttpToLoopbackIsAccepted) {
  const std::string port = std::to_string(server.port());
  const std::pair<std::string, int32_t> cases[] = {
      {"http://127.0.0.1:" + port + "/token", 1},
      {"http://localhost:" + port + "/token", 1},
      {"http://LocalHost:" + port + "/token", 1},
      {"http://127.255.255.254:" + port + "/token", kOAuthConnectFailed},
      {"http://[::1]:" + port + "/token", kOAuthConnectFailed},
      {"http://[0:0:0:0:0:0:0:1]:" + port + "/token", kOAuthConnectFailed},
      {"http://[0::0:01]:" + port + "/token", kOAuthConnectFailed},
  };
  for (const auto& [url, expected] : cases) {
    SCOPED_TRACE(url);
    // Only a case that reaches the server uses up an answer; one queued for the others would be
    // left over.
    if (expected == 1) server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
    request.setTokenLocation(Widen(url));
    ResponsePointer response;
    const int32_t result = Send(request, response);
    EXPECT_EQ(result, expected) << OAuthFailureText(result);
  }
}

TEST_F(RefusedRequest, TheBaseRequestOfTheTableIsAccepted) {
  // Without this, a table case could pass for a reason of the base request.
  server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
  // Has no override set, so it answers like a plain TokenRequest. Its four settings repeat those
  // of the table loop and must change together with them, or this test no longer vouches for the
  // table.
  MisbehavingRequest misbehaving;
  misbehaving.setTokenLocation(EndpointUrl());
  misbehaving.setGrantType(u"password");
  misbehaving.setUserName(u"alice");
  misbehaving.setPassword(u"wonderland");
  ResponsePointer response;
  EXPECT_EQ(Send(misbehaving, response), 1);
}

}  // namespace
}  // namespace RESTClient::test
