// What -v shows of headers and URLs: secrets masked, everything else as it
// is.
#include <gtest/gtest.h>

#include <string>

#include "SecretMask.h"
#include "restclient/CredentialNames.h"

namespace RESTClient::host {
namespace {

// Rows of input and expected output drive the header line masker and the URL masker, and each
// expected text is joined around kMask, so the mask is stated in one place. A third test ties the
// two name checks together: IsSecretName must give the same verdict as the transport's
// IsCredentialName. The maskers must leave harmless input exactly as it came, so the tables mix
// both kinds of row.
constexpr const char* kMask = "\xE2\x80\xA6";

TEST(SecretMask, HeaderLines) {
  struct Case {
    std::string line;
    std::string shown;
  };
  // A known scheme word stays readable and only what follows it is masked: "Bearer abc.def" keeps
  // "Bearer". A value of one word has no scheme and is masked whole. The name keeps its spelling,
  // while "authorization:Basic" gains the space after its colon.
  const Case cases[] = {
      {"Authorization: Bearer abc.def", std::string("Authorization: Bearer ") + kMask},
      {"authorization:Basic dXNlcjpwdw==", std::string("authorization: Basic ") + kMask},
      {"Proxy-Authorization: Digest x=1", std::string("Proxy-Authorization: Digest ") + kMask},
      {"Authorization: token-without-scheme", std::string("Authorization: ") + kMask},
      {"Cookie: session=1", std::string("Cookie: ") + kMask},
      {"Set-Cookie: id=2; HttpOnly", std::string("Set-Cookie: ") + kMask},
      {"X-API-Key: k1", std::string("X-API-Key: ") + kMask},
      {"X-Auth-Token: t", std::string("X-Auth-Token: ") + kMask},
      {"X-Client-Secret: s", std::string("X-Client-Secret: ") + kMask},
      {"X-Auth: a", std::string("X-Auth: ") + kMask},
      {"x-authentication: a", std::string("x-authentication: ") + kMask},
      {"X-Passwd: p", std::string("X-Passwd: ") + kMask},
      {"Private-Token: t", std::string("Private-Token: ") + kMask},
      {"Content-Type: application/json", "Content-Type: application/json"},
      {"Keep-Alive: timeout=1", "Keep-Alive: timeout=1"},
      {"no colon at all", "no colon at all"},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskedHeaderLine(c.line), c.shown) << c.line;
}

// -v masks what the transport keeps from another origin on a redirect:
// one definition of the names that carry credentials.
TEST(SecretMask, TheNamesAreTheTransportsCredentialNames) {
  for (const char* name :
       {"Authorization", "proxy-authorization", "Cookie", "Set-Cookie", "X-Api-Key", "X-Auth",
        "X-Auth-Token", "X-Secret", "X-Password", "X-Passwd", "apikey", "Accept", "Content-Type",
        "X-Plain", "Keep-Alive", "Host"}) {
    EXPECT_EQ(IsSecretName(name), transport::IsCredentialName(name)) << name;
  }
  // Agreement alone would also hold if both functions gave one answer for every name, so one name
  // of each kind is pinned.
  EXPECT_TRUE(IsSecretName("X-Auth"));
  EXPECT_FALSE(IsSecretName("Keep-Alive"));
}

TEST(SecretMask, Urls) {
  struct Case {
    std::string url;
    std::string shown;
  };
  // Only the password between the user's colon and the @ is masked; the colon before a port and a
  // user name alone stay. A secret query value ends at the next & or at #, so "password=p#frag"
  // keeps its fragment. Parameter names match in either case, as AUTH_CODE shows, and a query may
  // follow the host directly.
  const Case cases[] = {
      {"http://127.0.0.1:8080/items?x=1#top", "http://127.0.0.1:8080/items?x=1#top"},
      {"https://ann:pw@h/p", std::string("https://ann:") + kMask + "@h/p"},
      {"https://ann@h/p", "https://ann@h/p"},
      {"http://h/p?access_token=abc&x=1", std::string("http://h/p?access_token=") + kMask + "&x=1"},
      {"http://h/?a=1&api_key=k&password=p#frag",
       std::string("http://h/?a=1&api_key=") + kMask + "&password=" + kMask + "#frag"},
      {"http://u:p@h", std::string("http://u:") + kMask + "@h"},
      {"http://h?token=t", std::string("http://h?token=") + kMask},
      {"http://h/?auth=a&x=1", std::string("http://h/?auth=") + kMask + "&x=1"},
      {"http://h/?x=1&AUTH_CODE=c", std::string("http://h/?x=1&AUTH_CODE=") + kMask},
  };
  for (const Case& c : cases) EXPECT_EQ(MaskedUrl(c.url), c.shown) << c.url;
}

}  // namespace
}  // namespace RESTClient::host
