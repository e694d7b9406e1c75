// A loopback port whose accept queue is full, so that a connect to it waits
// until its time-out (Linux: the kernel drops the SYN of every further
// connect). Not on Windows, whose stack refuses such a connect at once.
#pragma once

#if !defined(_WIN32)
#include <cstdint>
#include <string>
#include <vector>

namespace RESTClient::test {

class FullBacklogPort {
 public:
  // Throws std::runtime_error when the queue cannot be filled.
  FullBacklogPort();
  ~FullBacklogPort();
  FullBacklogPort(const FullBacklogPort&) = delete;
  FullBacklogPort& operator=(const FullBacklogPort&) = delete;

  uint16_t port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by `path`.
  std::string url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  int listening_ = -1;
  uint16_t port_ = 0;
  std::vector<int> clients_;
};

}  // namespace RESTClient::test
#endif
