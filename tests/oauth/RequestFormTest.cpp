// What goes to the token endpoint: a POST of a form body whose bytes are
// exactly the grant's parameters, the scope, the client's and the extra
// parameters, each name and value form-encoded.
#include <algorithm>
#include <functional>

#include "OAuthFixture.h"

namespace RESTClient::test {
namespace {

using host::TokenRequest;

// setUp works on a request that has nothing but the token location, so body lists what the case
// itself sets and must match byte for byte.
struct FormCase {
  const char* name;
  std::function<void(TokenRequest&)> setUp;
  std::string body;
};

void Password(TokenRequest& request, std::u16string_view user, std::u16string_view password) {
  request.setGrantType(u"password");
  request.setUserName(user);
  request.setPassword(password);
}

// What a value index means depends on the grant: value 0 is the code, the refresh_token, the
// assertion or the subject_token. Values go out in index order right after grant_type.
const FormCase kFormCases[] = {
    {"password grant with scope",
     [](TokenRequest& r) {
       Password(r, u"johndoe", u"A3ddj3w");
       r.setScope(u"read write");
     },
     "grant_type=password&username=johndoe&password=A3ddj3w&scope=read+write"},
    {"password grant with an empty password", [](TokenRequest& r) { Password(r, u"johndoe", u""); },
     "grant_type=password&username=johndoe&password="},
    {"client credentials grant", [](TokenRequest& r) { r.setGrantType(u"client_credentials"); },
     "grant_type=client_credentials"},
    {"an empty scope is not sent",
     [](TokenRequest& r) {
       r.setGrantType(u"client_credentials");
       // An empty scope is dropped with its name, unlike an empty password or an empty extra
       // parameter, which still go out as password= and audience=.
       r.setScope(u"");
     },
     "grant_type=client_credentials"},
    {"authorization code grant",
     [](TokenRequest& r) {
       r.setGrantType(u"authorization_code");
       r.setValue(0, u"SplxlOBeZQQYbYS6WxSbIA");
       r.setValue(1, u"https://client.example.com/cb");
       r.setValue(2, u"dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk");
     },
     "grant_type=authorization_code&code=SplxlOBeZQQYbYS6WxSbIA"
     "&redirect_uri=https%3A%2F%2Fclient.example.com%2Fcb"
     "&code_verifier=dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"},
    {"authorization code grant without redirect_uri",
     [](TokenRequest& r) {
       r.setGrantType(u"authorization_code");
       r.setValue(0, u"c0de");
       // Value 1 stays unset; the gap does not keep value 2 from being sent.
       r.setValue(2, u"v3rifier");
     },
     "grant_type=authorization_code&code=c0de&code_verifier=v3rifier"},
    {"refresh token grant with scope",
     [](TokenRequest& r) {
       r.setGrantType(u"refresh_token");
       r.setValue(0, u"tGzv3JOkF0XG5Qx2TlKWIA");
       r.setScope(u"read");
     },
     "grant_type=refresh_token&refresh_token=tGzv3JOkF0XG5Qx2TlKWIA&scope=read"},
    {"JWT bearer grant",
     [](TokenRequest& r) {
       r.setGrantType(u"urn:ietf:params:oauth:grant-type:jwt-bearer");
       r.setValue(0, u"eyJhbGciOiJFUzI1NiJ9.eyJpc3Mi.J9l-ZhwP");
     },
     "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Ajwt-bearer"
     "&assertion=eyJhbGciOiJFUzI1NiJ9.eyJpc3Mi.J9l-ZhwP"},
    {"token exchange grant",
     [](TokenRequest& r) {
       r.setGrantType(u"urn:ietf:params:oauth:grant-type:token-exchange");
       r.setValue(0, u"subj");
       r.setValue(1, u"urn:ietf:params:oauth:token-type:access_token");
     },
     "grant_type=urn%3Aietf%3Aparams%3Aoauth%3Agrant-type%3Atoken-exchange&subject_token=subj"
     "&subject_token_type=urn%3Aietf%3Aparams%3Aoauth%3Atoken-type%3Aaccess_token"},
    {"a custom grant sends its values under their value names",
     [](TokenRequest& r) {
       r.setGrantType(u"urn:example:grant-type:ticket");
       // Indexes 1 and 2 are skipped, so the body goes from ticket=T-1 straight to realm=eu. Name
       // 5 has no value and adds nothing.
       r.setValue(0, u"T-1");
       r.setValueName(0, u"ticket");
       r.setValue(3, u"eu");
       r.setValueName(3, u"realm");
       r.setValueName(5, u"ignored without a value");
     },
     "grant_type=urn%3Aexample%3Agrant-type%3Aticket&ticket=T-1&realm=eu"},
    {"a value name replaces the grant's own name",
     [](TokenRequest& r) {
       r.setGrantType(u"refresh_token");
       r.setValue(0, u"r");
       r.setValue(1, u"extra");
       // Value 0 keeps the grant's refresh_token because it has no value name; value 1 goes out as
       // device_id.
       r.setValueName(1, u"device_id");
     },
     "grant_type=refresh_token&refresh_token=r&device_id=extra"},
    {"extra parameters come last, in the order added",
     [](TokenRequest& r) {
       r.setGrantType(u"client_credentials");
       r.setScope(u"a");
       r.setClientId(u"c");
       r.setClientSecret(u"s");
       // Moves the id and the secret from the Authorization header into the body, between the
       // scope and the extra parameters.
       r.setClientAuthentication(kClientAuthenticationBody);
       r.addBodyParameter(u"resource", u"https://api.example/");
       r.addBodyParameter(u"audience", u"");
     },
     "grant_type=client_credentials&scope=a&client_id=c&client_secret=s"
     "&resource=https%3A%2F%2Fapi.example%2F&audience="},
    {"names and values are form-encoded as UTF-8",
     [](TokenRequest& r) {
       // A blank becomes +, while %, & and + are escaped so that they cannot be read as syntax.
       // The pound sign is two UTF-8 bytes, C2 A3, and the euro sign three, E2 82 AC; U+1F511 is a
       // surrogate pair in UTF-16 and must become the four bytes F0 9F 94 91, not two groups of
       // three. Of the marks, * - . _ stay as they are and ~ turns into %7E.
       Password(r, u" %&+\u00A3\u20AC", u"*-._~!'()=\U0001F511");
       r.addBodyParameter(u"n a&m=e", u"\r\n\t");
     },
     "grant_type=password&username=+%25%26%2B%C2%A3%E2%82%AC"
     "&password=*-._%7E%21%27%28%29%3D%F0%9F%94%91&n+a%26m%3De=%0D%0A%09"},
};

using RequestForm = OAuthTest;

TEST_F(RequestForm, EveryGrantPostsExactlyItsParameters) {
  for (const FormCase& formCase : kFormCases) {
    SCOPED_TRACE(formCase.name);
    // Discards the password grant of SetUp and whatever the last case set; otherwise a scope, say,
    // would leak into the next body.
    request = FreshRequest();
    formCase.setUp(request);
    server.enqueue(JsonAnswer(200, R"({"access_token":"t","token_type":"Bearer"})"));
    const size_t before = server.requestCount();
    ResponsePointer response = SendForResponse();
    // Stops the test if nothing arrived, because server.last() would then not be the request of
    // this case.
    ASSERT_EQ(server.requestCount(), before + 1);
    const RecordedRequest sent = server.last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/token");
    EXPECT_EQ(sent.body, formCase.body);
    EXPECT_EQ(sent.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent.headerCount("Content-Type"), 1u);
    EXPECT_EQ(sent.header("Accept"), "application/json");
    EXPECT_EQ(sent.headerCount("Accept"), 1u);
    // The length counts encoded bytes, for example 29 for grant_type=client_credentials.
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(formCase.body.size()));
    EXPECT_EQ(sent.headerCount("Expect"), 0u);
  }
}

TEST_F(RequestForm, NoHeaderGoesOutButTheComponentsOwnAndWhatHttpNeeds) {
  request.setClientId(u"c");
  request.setClientSecret(u"s");
  server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
  SendForResponse();
  const RecordedRequest sent = server.last();
  std::vector<std::string> names = sent.headerNames();
  // Sorted because the order on the wire does not matter here; the comparison with the whole list
  // catches any header beyond these six.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Accept", "Authorization", "Content-Length",
                                             "Content-Type", "Host", "User-Agent"}));
  // rfind from position 0 can match only a prefix. A missing header gives an empty string, where
  // rfind returns npos, so that fails too.
  EXPECT_EQ(sent.header("User-Agent").value_or("").rfind("restclient/", 0), 0u);
}

TEST_F(RequestForm, TheQueryOfTheTokenLocationIsKept) {
  // The %20 must arrive neither decoded nor escaped again as %2520.
  request.setTokenLocation(EndpointUrl("/oauth2/token?tenant=a%20b&x=1"));
  server.enqueue(JsonAnswer(200, R"({"access_token":"t"})"));
  SendForResponse();
  EXPECT_EQ(server.last().target, "/oauth2/token?tenant=a%20b&x=1");
}

}  // namespace
}  // namespace RESTClient::test
