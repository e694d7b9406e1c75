// Checks of a failed restclient run: one line on stderr that starts as
// expected, and the exit code; and a port that refuses connections.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "RestclientProgram.h"

namespace RESTClient::test {

inline size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A port on 127.0.0.1 that refuses connections: bound, never listening, and
// held so that nothing else takes it meanwhile.
class ClosedPort {
 public:
  ClosedPort() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot bind a port on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
  }
  ~ClosedPort() { close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

struct FailureCase {
  std::vector<std::string> arguments;
  int exitCode;
  std::string message;  // the whole stderr line after "restclient: ", or its start
};

inline void ExpectFailure(const FailureCase& c, const ProgramResult& result) {
  const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
  EXPECT_EQ(result.exitCode, c.exitCode) << shown;
  EXPECT_TRUE(result.err.starts_with("restclient: " + c.message)) << shown;
  EXPECT_EQ(LineCount(result.err), 1u) << shown;
}

}  // namespace RESTClient::test
