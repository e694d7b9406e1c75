// RedirectChain on its own: the rules that every backend follows redirects
// by (the method after each status, which lines stay with the first origin,
// the number followed, the schemes), with HttpUrl finding the origins.
#include "httpclient/RedirectChain.h"

#include <gtest/gtest.h>

#include "httpclient/HttpUrl.h"
#include "restclient/TransportFailure.h"

namespace RESTClient::transport {
namespace {

// Sets the flag that a body exists but attaches no bytes, so these tests check the decisions of
// the chain and not what is sent. Fields not named here keep their defaults.
ExchangeRequest Request(const char* method, const char* url, bool hasBody) {
  ExchangeRequest request;
  request.method = method;
  request.url = url;
  request.hasBody = hasBody;
  return request;
}

TEST(RedirectChain, TheMethodAfterEachStatusAsBrowsersDo) {
  struct Case {
    int32_t status;
    const char* method;
    const char* after;
    bool bodyKept;
  };
  // 301 and 302 turn POST into GET but leave PUT alone, 303 turns the methods listed here into GET
  // except HEAD and GET-like cases are left out, and 307 and 308 keep the method. The body goes
  // just where the method changes: 303 PUT becomes GET without one, 302 PUT stays PUT with it.
  const Case cases[] = {
      {301, "POST", "GET", false},   {302, "POST", "GET", false},   {303, "POST", "GET", false},
      {307, "POST", "POST", true},   {308, "POST", "POST", true},   {301, "PUT", "PUT", true},
      {302, "PUT", "PUT", true},     {303, "PUT", "GET", false},    {303, "PATCH", "GET", false},
      {303, "DELETE", "GET", false}, {303, "PURGE", "GET", false},  {303, "HEAD", "HEAD", true},
      {302, "HEAD", "HEAD", true},   {307, "PURGE", "PURGE", true}, {301, "GET", "GET", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.status << " " << c.method);
    const ExchangeRequest request = Request(c.method, "http://host/start", true);
    // Follow changes the chain's method and body flag, so each case needs its own chain. A shared
    // one would enter the next case as GET after the first row.
    RedirectChain chain(request, &HttpUrlOrigin);
    EXPECT_EQ(chain.url(), "http://host/start");
    EXPECT_EQ(chain.method(), c.method);
    EXPECT_TRUE(chain.hasBody());
    ASSERT_EQ(chain.Follow(c.status, "http://host/next"), 1);
    EXPECT_EQ(chain.url(), "http://host/next");
    EXPECT_EQ(chain.method(), c.after);
    EXPECT_EQ(chain.hasBody(), c.bodyKept);
    EXPECT_FALSE(chain.dropCredentials());
    // Wrapping one side in std::string compares the text; two const char pointers would compare
    // addresses. For 301 GET the expected answer is false, since a GET does not become one.
    EXPECT_EQ(BecomesGet(c.status, c.method), std::string(c.after) != c.method);
  }
}

TEST(RedirectChain, CredentialsStayWithTheFirstOriginOnly) {
  const ExchangeRequest request = Request("GET", "http://host:8080/a", false);
  RedirectChain chain(request, &HttpUrlOrigin);
  // The hops share one chain, so the order matters: the fourth returns to the first origin after
  // two foreign hops and must carry credentials again, which a comparison with the previous hop
  // would get wrong. Scheme, host and port all count, the case of the host and the user info do
  // not.
  const struct {
    const char* location;
    bool drop;
  } hops[] = {
      {"http://HOST:8080/b", false}, {"http://host:8081/c", true},
      {"https://host:8080/d", true}, {"http://host:8080/e", false},
      {"http://other:8080/f", true}, {"http://u:p@host:8080/g", false},
  };
  for (const auto& hop : hops) {
    // Each hop also counts towards kTransportMaxRedirects, so a table longer than that would fail
    // here.
    ASSERT_EQ(chain.Follow(307, hop.location), 1) << hop.location;
    EXPECT_EQ(chain.dropCredentials(), hop.drop) << hop.location;
  }
}

TEST(RedirectChain, WhereTheExchangeEnds) {
  const ExchangeRequest request = Request("PUT", "http://host/a", true);
  RedirectChain chain(request, &HttpUrlOrigin);
  // A well-formed URL of another scheme is refused, while an http URL that cannot be read, with an
  // unclosed bracket or an empty host, has its own code.
  EXPECT_EQ(chain.Follow(307, "file:///etc/passwd"), kTransportRedirectRefused);
  EXPECT_EQ(chain.Follow(307, "ftp://host/x"), kTransportRedirectRefused);
  EXPECT_EQ(chain.Follow(307, "http://[::1/"), kTransportBadUrl);
  EXPECT_EQ(chain.Follow(307, "http:///nohost"), kTransportBadUrl);
  EXPECT_EQ(chain.url(), "http://host/a") << "a refused redirect leads nowhere";
  // The whole allowance is still there after four failed calls, so only hops taken are counted.
  // The same URL over and over is no error in itself; the count alone ends a loop.
  for (int32_t followed = 0; followed < kTransportMaxRedirects; ++followed) {
    ASSERT_EQ(chain.Follow(302, "http://host/loop"), 1) << followed;
  }
  EXPECT_EQ(chain.Follow(302, "http://host/loop"), kTransportTooManyRedirects);
}

TEST(RedirectChain, AFirstUrlWithoutAnOriginSendsNoCredentialsOn) {
  const ExchangeRequest request = Request("GET", "not a url the backend reads", false);
  // A first URL that yields no origin does not stop the chain, but then even a plain http target
  // cannot match it, so credentials are dropped.
  RedirectChain chain(request, &HttpUrlOrigin);
  ASSERT_EQ(chain.Follow(302, "http://host/next"), 1);
  EXPECT_TRUE(chain.dropCredentials());
}

TEST(RedirectRules, TheLinesThatStayWithTheFirstOrigin) {
  // Names match without regard to case, as HOST and proxy-authorization show.
  for (const char* name : {"Authorization", "proxy-authorization", "Cookie", "X-Api-Key", "Host",
                           "HOST", "X-Auth-Token", "X-Password"}) {
    EXPECT_TRUE(StaysWithTheFirstOrigin(name)) << name;
  }
  // Hostname guards against matching Host as a mere prefix.
  for (const char* name : {"X-Plain", "Accept", "Content-Type", "Hostname", "User-Agent"}) {
    EXPECT_FALSE(StaysWithTheFirstOrigin(name)) << name;
  }
}

TEST(RedirectRules, FollowedStatusesAndTheDrainLimit) {
  for (int32_t status = 100; status < 600; ++status) {
    const bool followed =
        status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    EXPECT_EQ(IsFollowedRedirect(status), followed) << status;
  }
  // The limit passed in is raised to at least 1 MiB: 100 gives 1048576, while 5 MiB stays as it
  // is.
  EXPECT_EQ(RedirectDrainLimit(100), size_t{1} << 20);
  EXPECT_EQ(RedirectDrainLimit(size_t{1} << 20), size_t{1} << 20);
  EXPECT_EQ(RedirectDrainLimit(size_t{5} << 20), size_t{5} << 20);
}

}  // namespace
}  // namespace RESTClient::transport
