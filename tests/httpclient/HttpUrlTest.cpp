// HttpUrl on its own: absolute http and https URLs taken apart into host,
// port and request target, and the ones no connection can go to.
#include "httpclient/HttpUrl.h"

#include <gtest/gtest.h>

namespace RESTClient::transport {
namespace {

// What SplitHttpUrl must make of `url`. `host` is in lower case, unescaped and without the
// brackets of an IPv6 address, which `ipv6` records instead; `target` is the path and query for
// the request line.
struct SplitCase {
  const char* url;
  bool secure;
  const char* host;
  bool ipv6;
  uint16_t port;
  const char* target;
};

TEST(HttpUrl, TakesApartWhatAConnectionAndARequestNeed) {
  // A missing or empty port becomes 80 or 443 by scheme. User information ends at the last "@", so
  // "a@b@host" leaves "host". Escapes are decoded in the host but stay as written in the target:
  // "%69nvalid" becomes "invalid", "%20" stays "%20". A query without a path gets "/" in front,
  // and the fragment is dropped with any "?" inside it.
  const SplitCase cases[] = {
      {"http://127.0.0.1:8080/a/b?x=1&y=%20", false, "127.0.0.1", false, 8080, "/a/b?x=1&y=%20"},
      {"https://Example.COM/Path", true, "example.com", false, 443, "/Path"},
      {"HTTP://host", false, "host", false, 80, "/"},
      {"HtTpS://host:8443", true, "host", false, 8443, "/"},
      {"http://host?q=1", false, "host", false, 80, "/?q=1"},
      {"http://host/p#fragment?no", false, "host", false, 80, "/p"},
      {"http://host#only", false, "host", false, 80, "/"},
      {"http://user:pw@host:81/x", false, "host", false, 81, "/x"},
      {"http://a@b@host/", false, "host", false, 80, "/"},
      {"http://host:/x", false, "host", false, 80, "/x"},
      {"http://%69nvalid/", false, "invalid", false, 80, "/"},
      {"http://host.invalid%2e/", false, "host.invalid.", false, 80, "/"},
      {"http://[::1]:8080/v6", false, "::1", true, 8080, "/v6"},
      {"https://[FE80::1]/", true, "fe80::1", true, 443, "/"},
      {"http://[::ffff:127.0.0.1]/", false, "::ffff:127.0.0.1", true, 80, "/"},
      {"http://caf\xC3\xA9.example/", false, "caf\xC3\xA9.example", false, 80, "/"},
      {"http://host:65535/", false, "host", false, 65535, "/"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.url);
    HttpUrlParts parts;
    ASSERT_TRUE(SplitHttpUrl(c.url, parts));
    EXPECT_EQ(parts.secure, c.secure);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.ipv6, c.ipv6);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.target, c.target);
  }
}

TEST(HttpUrl, RefusesWhatNoConnectionCanGoTo) {
  const char* const urls[] = {
      "",
      "not a url",
      "host/path",
      "ftp://127.0.0.1/file",
      "file:///etc/passwd",
      "httpx://host/",
      "http:/host/",
      "http://",
      "http:///path",
      "http://:80/",
      "http://user@/",
      "http://[::1/",
      "http://[::1]x/",
      "http://[zz::1]/",
      "http://[]/",
      "http://[127.0.0.1]/",
      "http://host:0/",
      "http://host:65536/",
      "http://host:80a/",
      "http://host:-1/",
      "http://ho%2/",
      "http://ho%zzst/",
      "http://ho%20st/",
      "http://ho%2Fst/",
      "http://ho%00st/",
      "http://ho\\st/",
      "http://ho]st/",
  };
  for (const char* url : urls) {
    HttpUrlParts parts;
    EXPECT_FALSE(SplitHttpUrl(url, parts)) << url;
    Origin origin;
    // Both entry points have to refuse the same URLs, so that no URL has an origin without being
    // one a request can go to.
    EXPECT_FALSE(HttpUrlOrigin(url, origin)) << url;
  }
}

TEST(HttpUrl, OriginsCompareSchemeHostAndPort) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"http://host/a", "HTTP://HOST:80/b?q", true},
      {"https://host/", "https://host:443/x", true},
      {"http://host/", "https://host/", false},
      {"http://host:8080/", "http://host:8081/", false},
      {"http://host/", "http://other/", false},
      {"http://user:pw@host/", "http://host/", true},
      {"http://h%6Fst/", "http://host/", true},
  };
  for (const Case& c : cases) {
    Origin a, b;
    ASSERT_TRUE(HttpUrlOrigin(c.a, a)) << c.a;
    ASSERT_TRUE(HttpUrlOrigin(c.b, b)) << c.b;
    EXPECT_EQ(SameOrigin(a, b), c.same) << c.a << " / " << c.b;
  }
  Origin origin;
  ASSERT_TRUE(HttpUrlOrigin("HTTPS://Host.Example:8443/x", origin));
  EXPECT_EQ(origin.scheme, "https");
  EXPECT_EQ(origin.host, "host.example");
  // The port is text here, not the number that HttpUrlParts holds.
  EXPECT_EQ(origin.port, "8443");
}

TEST(UrlOrigin, NamesUnderTheSpecialUseDomainInvalid) {
  struct Case {
    const char* host;
    bool invalid;
  };
  // The last label has to be "invalid" as a whole, so "notinvalid" and "x-invalid" do not count.
  // One closing dot is ignored, two are not. "invali" and the empty host are shorter than the
  // word, where a comparison from the end must not reach past the start.
  const Case cases[] = {
      {"invalid", true},     {"INVALID.", true},   {"no-such-host.invalid", true},
      {"a.b.Invalid", true}, {"x.invalid.", true}, {"invalid.example", false},
      {"notinvalid", false}, {"x-invalid", false}, {"example.com", false},
      {"invali", false},     {"", false},          {".invalid", true},
      {"invalid..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsUnderInvalidDomain(c.host), c.invalid) << c.host;
  }
}

}  // namespace
}  // namespace RESTClient::transport
