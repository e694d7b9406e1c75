// A plain TCP client of the test servers on 127.0.0.1, for the tests of the
// servers themselves: writes bytes, reads what comes, and tells how the
// peer ended the connection.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace RESTClient::test {

class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  void write(std::string_view bytes) {
    ASSERT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(bytes.size()));
  }
  // Reads until `count` bytes came, the peer closed, or `patience` passed.
  std::string read(size_t count, std::chrono::milliseconds patience = std::chrono::seconds(2)) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char chunk[4096];
      const ssize_t n = recv(fd_, chunk, std::min(sizeof chunk, count - got.size()), 0);
      if (n <= 0) {
        closed_ = true;
        reset_ = n < 0 && errno == ECONNRESET;
        break;
      }
      got.append(chunk, static_cast<size_t>(n));
    }
    return got;
  }
  // True when the peer closed the connection (read() saw the end).
  bool closed() {
    if (!closed_) read(1);
    return closed_;
  }
  // True when the peer aborted the connection (RST) rather than ending it.
  bool closedByReset() {
    closed();
    return reset_;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
  bool reset_ = false;
};

}  // namespace RESTClient::test
