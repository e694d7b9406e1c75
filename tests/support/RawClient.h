// A plain TCP client of the test servers on 127.0.0.1, for the tests of the
// servers themselves: writes bytes, reads what comes, and tells how the
// peer ended the connection.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/LoopbackSocket.h"

namespace RESTClient::test {

class RawClient {
 public:
  explicit RawClient(uint16_t port) : socket_(ConnectLoopback(port)) {}
  ~RawClient() {
    if (socket_ != kNoSocket) CloseSocket(socket_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return socket_ != kNoSocket; }
  void write(std::string_view bytes) {
    ASSERT_TRUE(connected());
    ASSERT_TRUE(SendAll(socket_, bytes));
  }
  // Reads until `count` bytes came, the peer closed, or `patience` passed.
  std::string read(size_t count, std::chrono::milliseconds patience = std::chrono::seconds(2)) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + patience;
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      if (WaitReadable(socket_, std::chrono::milliseconds(50)) != Readiness::Ready) continue;
      char chunk[4096];
      const std::ptrdiff_t n = Receive(socket_, chunk, std::min(sizeof chunk, count - got.size()));
      if (n <= 0) {
        closed_ = true;
        reset_ = n == kConnectionReset;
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
  SocketHandle socket_;
  bool closed_ = false;
  bool reset_ = false;
};

}  // namespace RESTClient::test
