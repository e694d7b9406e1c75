// A TLS endpoint on 127.0.0.1 (a free port) whose certificate for
// 127.0.0.1 is self-signed, made in memory when it starts: a client that
// verifies its peer must refuse it. It only counts connections and
// completed handshakes and keeps the reason why the last handshake failed;
// after a handshake it closes the connection. stop() (also run by the
// destructor) ends it and joins its thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

struct ssl_ctx_st;

namespace RESTClient::test {

class TlsLoopbackEndpoint {
 public:
  // `maximumVersion` (e.g. TLS1_2_VERSION) caps the TLS versions it speaks;
  // 0 leaves them all. Throws std::runtime_error when it cannot listen or
  // make its certificate.
  explicit TlsLoopbackEndpoint(int maximumVersion = 0);
  ~TlsLoopbackEndpoint();
  TlsLoopbackEndpoint(const TlsLoopbackEndpoint&) = delete;
  TlsLoopbackEndpoint& operator=(const TlsLoopbackEndpoint&) = delete;

  uint16_t port() const noexcept { return port_; }
  // "https://127.0.0.1:PORT" followed by `path`.
  std::string url(std::string_view path) const;

  // Finishes the connection at hand, stops listening and joins the thread.
  // Calling it again does nothing.
  void stop();

  // Final after stop().
  uint32_t connectionsAccepted() const noexcept { return accepted_.load(); }
  uint32_t handshakesCompleted() const noexcept { return handshakes_.load(); }
  // The OpenSSL reason code (ERR_GET_REASON) of the last failed handshake,
  // 0 when none failed.
  int lastFailureReason() const noexcept { return failureReason_.load(); }

 private:
  void acceptLoop();

  ssl_ctx_st* context_ = nullptr;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> accepted_{0};
  std::atomic<uint32_t> handshakes_{0};
  std::atomic<int> failureReason_{0};
  std::thread thread_;
};

}  // namespace RESTClient::test
