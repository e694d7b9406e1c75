// Connecting to the token endpoint is limited by RESTCLIENT_CONNECT_TIMEOUT,
// read on each token request, as the transport reads it.
#include <chrono>
#include <string>

#include "OAuthFixture.h"
#include "restclient/OAuthFailure.h"
#include "restclient/TransportOptions.h"
#include "support/Environment.h"
#include "support/FullBacklogPort.h"

namespace RESTClient::test {
namespace {

// Sets the variable for one test and removes it after.
class ConnectTimeoutVariable {
 public:
  explicit ConnectTimeoutVariable(const char* value) {
    EXPECT_EQ(SetEnvironment(kTransportConnectTimeoutVariable, value), 0);
  }
  ~ConnectTimeoutVariable() { UnsetEnvironment(kTransportConnectTimeoutVariable); }
  ConnectTimeoutVariable(const ConnectTimeoutVariable&) = delete;
  ConnectTimeoutVariable& operator=(const ConnectTimeoutVariable&) = delete;
};

using ConnectTimeout = OAuthTest;

TEST_F(ConnectTimeout, AConnectThatWaitsGivesUpAfterTheVariablesSeconds) {
#if defined(_WIN32)
  GTEST_SKIP() << "the full accept queue that keeps a connect waiting is Linux's";
#else
  const FullBacklogPort port;
  // Without the variable the connect would wait the default 30 s, and the
  // whole exchange may take a day: only the variable ends it soon.
  const ConnectTimeoutVariable variable("1");
  request.setTokenLocation(Widen(port.url("/token")));
  ASSERT_TRUE(request.setTimeout(24 * 60 * 60));
  const auto start = std::chrono::steady_clock::now();
  ExpectFailure(kOAuthTimedOut, false);
  // The same status ends the default's 30 s: only how soon tells the
  // variable was read (1 s asked for, half the default allowed).
  EXPECT_LT(std::chrono::steady_clock::now() - start,
            std::chrono::seconds(kOAuthConnectTimeoutSeconds / 2));
#endif
}

}  // namespace
}  // namespace RESTClient::test
