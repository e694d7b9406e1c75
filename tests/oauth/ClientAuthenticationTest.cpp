// How the client authenticates: HTTP Basic with form-encoded id and secret,
// the body, or client_id alone for a public client; the request's extra
// headers; and that nothing of one token request reaches the next.
#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

using host::TokenRequest;

class ClientAuthentication : public OAuthTest {
 protected:
  // The answer is queued before the send, because the server replies from its queue. Any result
  // other than 1 already fails inside SendForResponse, so the response itself is dropped. The
  // fixture's request is not reset between calls: a loop that calls this keeps each field it does
  // not set again.
  RecordedRequest SendAndRecord() {
    server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
    SendForResponse();
    return server.last();
  }
};

struct BasicCase {
  std::u16string id;
  std::u16string secret;
  std::string authorization;
};

TEST_F(ClientAuthentication, BasicEncodesIdAndSecretBeforeBase64) {
  // A colon inside the id is encoded before the two parts are joined, so the one raw colon is the
  // separator: "a b:c%" becomes "a+b%3Ac%25". The last case calls the setter with an empty secret
  // and still expects Basic, unlike a client whose secret was never set.
  const BasicCase cases[] = {
      // Three lengths of "id:secret": no, two and one padding characters.
      {u"a", u"b", "Basic YTpi"},
      {u"ab", u"c", "Basic YWI6Yw=="},
      {u"abc", u"d", "Basic YWJjOmQ="},
      {u"s6BhdRkqt3", u"gX1fBat3bV", "Basic czZCaGRSa3F0MzpnWDFmQmF0M2JW"},
      // "a+b%3Ac%25:p%40ss+w%2Frd%2B"
      {u"a b:c%", u"p@ss w/rd+", "Basic YStiJTNBYyUyNTpwJTQwc3MrdyUyRnJkJTJC"},
      // "%C3%A9:" (an empty secret is a secret)
      {u"\u00E9", u"", "Basic JUMzJUE5Og=="},
  };
  for (const BasicCase& basic : cases) {
    SCOPED_TRACE(basic.authorization);
    request.setClientId(basic.id);
    request.setClientSecret(basic.secret);
    const RecordedRequest sent = SendAndRecord();
    EXPECT_EQ(sent.header("Authorization"), basic.authorization);
    EXPECT_EQ(sent.headerCount("Authorization"), 1u);
    // Comparing the whole body also shows that neither client_id nor client_secret is repeated
    // there when Basic carries them.
    EXPECT_EQ(sent.body, "grant_type=password&username=alice&password=wonderland");
  }
}

TEST_F(ClientAuthentication, BodyAuthenticationSendsIdAndSecretInTheBody) {
  request.setClientId(u"a b:c%");
  request.setClientSecret(u"p@ss");
  ASSERT_TRUE(request.setClientAuthentication(kClientAuthenticationBody));
  const RecordedRequest sent = SendAndRecord();
  EXPECT_EQ(sent.headerCount("Authorization"), 0u);
  // The client's fields come after those of the grant and use the same form encoding as the Basic
  // header: space to "+", ":" to "%3A", "@" to "%40".
  EXPECT_EQ(sent.body,
            "grant_type=password&username=alice&password=wonderland"
            "&client_id=a+b%3Ac%25&client_secret=p%40ss");
}

// No secret is set here, and that decides the outcome: even with the Basic style there must be no
// Authorization header, only client_id at the end of the body.
TEST_F(ClientAuthentication, APublicClientSendsItsIdInTheBodyWhateverTheStyle) {
  for (const int32_t style : {kClientAuthenticationBasic, kClientAuthenticationBody}) {
    SCOPED_TRACE(style);
    request.setClientId(u"public-app");
    ASSERT_TRUE(request.setClientAuthentication(style));
    const RecordedRequest sent = SendAndRecord();
    EXPECT_EQ(sent.headerCount("Authorization"), 0u);
    EXPECT_EQ(sent.body,
              "grant_type=password&username=alice&password=wonderland&client_id=public-app");
  }
}

TEST_F(ClientAuthentication, NoClientSendsNoClientCredentials) {
  const RecordedRequest sent = SendAndRecord();
  EXPECT_EQ(sent.headerCount("Authorization"), 0u);
  EXPECT_EQ(sent.body, "grant_type=password&username=alice&password=wonderland");
}

TEST_F(ClientAuthentication, ExtraHeadersFollowTheComponentsOwnInOrder) {
  request.addHeader(u"X-Trace", u"abc");
  request.addHeader(u"X-Empty", u"");
  request.addHeader(u"X-Trace", u"d\u00E9f");
  request.addHeader(u"user-agent", u"host/2");
  const RecordedRequest sent = SendAndRecord();
  std::vector<HeaderField> extra;
  for (const HeaderField& field : sent.headers) {
    // rfind with position 0 tests for a prefix only. The lower-case "user-agent" is compared
    // exactly, so it picks the field spelled as the host wrote it.
    if (field.name.rfind("X-", 0) == 0 || field.name == "user-agent") extra.push_back(field);
  }
  // Repeated names stay separate and in the order they were added, an empty value is still sent,
  // and U+00E9 goes out as the UTF-8 bytes C3 A9. The literal is split because the "f" would
  // otherwise be read as another hex digit of \xA9.
  EXPECT_EQ(extra, (std::vector<HeaderField>{{"X-Trace", "abc"},
                                             {"X-Empty", ""},
                                             {"X-Trace",
                                              "d\xC3\xA9"
                                              "f"},
                                             {"user-agent", "host/2"}}));
  EXPECT_EQ(sent.headerCount("User-Agent"), 1u);
}

// SetUp gives no client id, so the component has no credentials of its own to put in this header.
TEST_F(ClientAuthentication, AnAuthorizationHeaderOfTheHostGoesOutWhenBasicIsNotUsed) {
  request.addHeader(u"Authorization", u"Custom k=1");
  const RecordedRequest sent = SendAndRecord();
  EXPECT_EQ(sent.header("Authorization"), "Custom k=1");
  EXPECT_EQ(sent.headerCount("Authorization"), 1u);
}

TEST_F(ClientAuthentication, NothingOfOneRequestReachesTheNext) {
  TokenRequest first = FreshRequest();
  first.setGrantType(u"client_credentials");
  first.setClientId(u"confidential");
  first.setClientSecret(u"secret");
  first.addHeader(u"X-Trace", u"1");
  first.addBodyParameter(u"resource", u"r");
  first.setScope(u"a");
  TokenRequest second = FreshRequest("/other");
  second.setGrantType(u"client_credentials");
  second.setClientId(u"public");

  // The answers are used in queue order, so "t1" belongs to the first send and "t2" to the second.
  server.enqueue(JsonAnswer(200, R"({"access_token":"t1"})"));
  server.enqueue(JsonAnswer(200, R"({"access_token":"t2"})"));
  ResponsePointer one;
  ResponsePointer two;
  ASSERT_EQ(Send(first, one), 1);
  ASSERT_EQ(Send(second, two), 1);
  const std::vector<RecordedRequest> sent = server.requests();
  ASSERT_EQ(sent.size(), 2u);
  // The scope precedes the extra parameter although it was set after it: the body's order does not
  // follow the order of the setter calls.
  EXPECT_EQ(sent[0].body, "grant_type=client_credentials&scope=a&resource=r");
  EXPECT_EQ(sent[0].header("X-Trace"), "1");
  EXPECT_NE(sent[0].connection, sent[1].connection);
  EXPECT_EQ(sent[1].target, "/other");
  EXPECT_EQ(sent[1].body, "grant_type=client_credentials&client_id=public");
  EXPECT_EQ(sent[1].headerCount("Authorization"), 0u);
  EXPECT_EQ(sent[1].headerCount("X-Trace"), 0u);
  // Both responses are read only after the second send, so the first one must keep its own text
  // while the client goes on to another request.
  EXPECT_EQ(TextOf(*one, &ITokenResponse::GetAccessToken), u"t1");
  EXPECT_EQ(TextOf(*two, &ITokenResponse::GetAccessToken), u"t2");
}

}  // namespace
}  // namespace RESTClient::test
