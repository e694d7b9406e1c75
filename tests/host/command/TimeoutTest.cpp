// --timeout and --connect-timeout reach the transport: a fraction is
// rounded up to the whole seconds it takes (the token exchange's too, from
// --timeout), and a connect that the server
// never completes gives up after --connect-timeout whatever
// RESTCLIENT_CONNECT_TIMEOUT says.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "AuthorizationServer.h"
#include "FailureCheck.h"
#include "RestclientProgram.h"
#include "TokenArguments.h"
#include "support/LoopbackServer.h"

#if !defined(_WIN32)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>
#include <stdexcept>
#endif

namespace RESTClient::test {
namespace {

constexpr const char* kTimedOut =
    "-104: the exchange timed out (the server did not answer in time; allow more with "
    "--timeout, or for connecting with --connect-timeout)";

TEST(RestclientTimeout, AFractionOfASecondIsRoundedUpToWholeSeconds) {
  LoopbackServer server;
  ScriptedResponse late = ScriptedResponse::Text(200, "late");
  late.delay = std::chrono::seconds(20);
  server.setDefaultResponse(late);
  // 0.5 s goes to the transport as 1 s: far less than the answer's delay.
  const FailureCase c{{"--timeout", "0.5", server.url("/slow")}, 3, kTimedOut};
  const ProgramResult result = RunRestclient(c.arguments);
  ExpectFailure(c, result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST(RestclientTimeout, TheTokenExchangeTakesTheRoundedTimeoutToo) {
  AuthorizationServer server;
  const SecretFiles files;
  const FailureCase c{Joined(ClientCredentialsOptions(server, files),
                             {"--token", "--scope", "slow", "--timeout", "0.25"}),
                      3, "-424: "};
  const ProgramResult result = RunRestclient(c.arguments);
  ExpectFailure(c, result);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(server.tokenRequests().size(), 1u);
}

#if !defined(_WIN32)
// A port whose accept queue is full: the kernel drops the SYN of every
// further connect, which then waits until its time-out. Linux holds
// backlog + 1 connections that nobody accepts.
class FullBacklogPort {
 public:
  FullBacklogPort() {
    listening_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listening_ < 0 || bind(listening_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listening_, 0) != 0 ||
        getsockname(listening_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("FullBacklogPort: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Connects until one stays unanswered: the queue is then full.
    for (int attempt = 0; attempt < 16; ++attempt) {
      const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      clients_.push_back(client);
      if (connect(client, reinterpret_cast<sockaddr*>(&address), length) == 0) continue;
      pollfd wait{client, POLLOUT, 0};
      if (poll(&wait, 1, 500) == 0) return;
    }
    throw std::runtime_error("FullBacklogPort: the accept queue does not fill");
  }
  ~FullBacklogPort() {
    for (const int client : clients_) close(client);
    close(listening_);
  }
  FullBacklogPort(const FullBacklogPort&) = delete;
  FullBacklogPort& operator=(const FullBacklogPort&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int listening_ = -1;
  uint16_t port_ = 0;
  std::vector<int> clients_;
};
#endif

TEST(RestclientTimeout, ConnectingGivesUpAfterTheConnectTimeout) {
#if defined(_WIN32)
  GTEST_SKIP() << "the full accept queue that keeps a connect waiting is Linux's";
#else
  const FullBacklogPort port;
  // The variable alone would wait a day, the test's child limit first.
  RunSettings settings;
  settings.environment = {"RESTCLIENT_CONNECT_TIMEOUT=86400"};
  for (const char* seconds : {"0.5", "1"}) {
    const FailureCase c{{"--connect-timeout", seconds, port.url()}, 3, kTimedOut};
    const ProgramResult result = RunRestclient(c.arguments, settings);
    ExpectFailure(c, result);
    EXPECT_EQ(result.out, "");
  }
#endif
}

}  // namespace
}  // namespace RESTClient::test
