// Redirects a hostile origin can ask for. To another origin: every
// credential-bearing header the host set (the bearer token, Authorization,
// Proxy-Authorization, Cookie, and any header whose name holds key, token,
// secret, auth or password) reaches the first origin only; the others
// follow. To a scheme other than http and https: refused with
// kTransportRedirectRefused. The client goes on after each.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "FaultClient.h"
#include "restclient/StatusCodes.h"
#include "restclient/TransportFailure.h"
#include "support/HostileServer.h"
#include "support/LoopbackServer.h"
#include "support/WideText.h"

namespace RESTClient::test {
namespace {

// SetUp gives each of these the value "hush", and the cross-origin test looks for each at both
// origins. Authorization is not listed because the bearer token supplies it.
const std::vector<std::string> kCredentialHeaders = {
    "Proxy-Authorization", "Cookie",     "X-Api-Key",     "X-Auth-Token", "X-Auth",
    "X-Client-Secret",     "X-Password", "Private-Token", "apikey",       "Secret"};

// A send with or without a body, as the host makes it.
struct Method {
  const char16_t* name;
  bool withBody;
};

const Method kMethods[] = {{u"GET", false}, {u"POST", true}, {u"PUT", true}, {u"DELETE", false}};

std::string MethodName(const Method& method) {
  return ToUtf8(method.name);
}

// Every row starts from a client that already holds the token, the credential headers and one
// harmless header, X-Trace. Members are destroyed in reverse order, so the client goes before
// origin and server stop.
class RedirectFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client.ready());
    ASSERT_EQ(client->SetBearerToken(u"t0k3n"), kStatusSuccess);
    for (const std::string& name : kCredentialHeaders) {
      ASSERT_EQ(client->SetRequestHeader(WideString(FromAscii(name)), WideString(u"hush"), 0),
                kStatusSuccess)
          << name;
    }
    ASSERT_EQ(client->SetRequestHeader(WideString(u"X-Trace"), WideString(u"7"), 0),
              kStatusSuccess);
  }

  // Picks the call by withBody and leaves the text in out, which is cleared first so that an
  // earlier send's text cannot pass for this one's.
  int32_t Send(const Method& method, const std::string& url) {
    out = nullptr;
    // Named rather than temporary, so that the pointer from c_str() holds for whichever call is
    // made.
    const std::u16string wide = FromAscii(url);
    return method.withBody
               ? client->SendRequestWithBody(method.name, wide.c_str(), u"payload", &out)
               : client->SendRequestWithoutBody(method.name, wide.c_str(), &out);
  }

  LoopbackServer origin;
  HostileServer server;  // for the request after the row
  FaultClient client;
  const char16_t* out = nullptr;
};

// One row per method and redirect status: 4 methods times 5 statuses gives 20 rows.
class CrossOriginRedirects : public RedirectFaults,
                             public ::testing::WithParamInterface<std::tuple<Method, int>> {};

TEST_P(CrossOriginRedirects, CarryNoCredentials) {
  const auto& [method, status] = GetParam();
  LoopbackServer other;  // another port: another origin
  other.setDefaultResponse(ScriptedResponse::Text(200, "landed"));
  // Queued before the send, so that the first request to origin is the one answered with the
  // redirect.
  origin.enqueue(ScriptedResponse::Redirect(status, other.url("/landing")));

  ASSERT_EQ(Send(method, origin.url("/start")), kStatusSuccess);
  // Building a string from a null pointer is undefined, so a missing text is compared as "<null>"
  // and fails readably.
  EXPECT_EQ(out == nullptr ? u"<null>" : std::u16string(out), u"landed");
  // Exactly one request must have landed before last() is read below; the assertion ends the test
  // otherwise.
  ASSERT_EQ(other.requestCount(), 1u);

  const RecordedRequest first = origin.last();
  const RecordedRequest landed = other.last();
  // The first origin must have received the token. Without this check, its absence at the other
  // origin would also hold for a client that never sent it.
  EXPECT_EQ(first.header("Authorization"), "Bearer t0k3n");
  EXPECT_FALSE(landed.header("Authorization").has_value()) << landed.head;
  for (const std::string& name : kCredentialHeaders) {
    EXPECT_EQ(first.header(name), "hush") << name << " did not reach the first origin";
    EXPECT_FALSE(landed.header(name).has_value()) << name << " reached the other origin";
  }
  // Guards against a client that passes the checks above by dropping every header on a redirect.
  EXPECT_EQ(landed.header("X-Trace"), "7") << "other headers follow the redirect";

  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, CrossOriginRedirects,
                         ::testing::Combine(::testing::ValuesIn(kMethods),
                                            ::testing::Values(301, 302, 303, 307, 308)),
                         [](const auto& row) {
                           // Gives names such as GET_301 or POST_307, unique because each pair of
                           // method and status occurs once.
                           return MethodName(std::get<0>(row.param)) + "_" +
                                  std::to_string(std::get<1>(row.param));
                         });

// One row per method and target scheme, 4 times 4, all answered with a 302, so only the Location
// varies between schemes.
class RefusedRedirects : public RedirectFaults,
                         public ::testing::WithParamInterface<std::tuple<Method, const char*>> {};

TEST_P(RefusedRedirects, FailWithRedirectRefused) {
  const auto& [method, location] = GetParam();
  origin.enqueue(ScriptedResponse::Redirect(302, location));
  const int32_t result = Send(method, origin.url("/start"));
  EXPECT_EQ(result, kTransportRedirectRefused) << TransportFailureText(result);
  EXPECT_EQ(out, nullptr);
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedRedirects,
    ::testing::Combine(::testing::ValuesIn(kMethods),
                       ::testing::Values("file:///etc/passwd", "gopher://127.0.0.1:1/x",
                                         "ftp://127.0.0.1/x", "dict://127.0.0.1/x")),
    [](const auto& row) {
      const std::string location = std::get<1>(row.param);
      return MethodName(std::get<0>(row.param)) + "_" + location.substr(0, location.find(':'));
    });

}  // namespace
}  // namespace RESTClient::test
