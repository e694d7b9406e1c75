// A TLS listener on 127.0.0.1 (a free port) with the certificate and key it
// is given, on OpenSSL: each connection is one handshake and, when it
// succeeds, one request answered with a plain 200 "fine". It counts
// handshakes that succeeded and that failed, so a test can tell that a
// refused certificate stopped the client before any request went out.
// One connection at a time; the destructor stops it and joins its thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>

namespace RESTClient::test {

class TestCertificate;

class TlsLoopbackServer {
 public:
  // Throws std::runtime_error when the certificate or the socket fails.
  explicit TlsLoopbackServer(const TestCertificate& certificate);
  ~TlsLoopbackServer();
  TlsLoopbackServer(const TlsLoopbackServer&) = delete;
  TlsLoopbackServer& operator=(const TlsLoopbackServer&) = delete;

  uint16_t port() const noexcept { return port_; }
  // "https://HOST:PORT" followed by `path`.
  std::string url(std::string_view host, std::string_view path = "/") const;

  uint32_t handshakesDone() const noexcept { return done_.load(); }
  uint32_t handshakesFailed() const noexcept { return failed_.load(); }

 private:
  void acceptLoop();
  void serve(int fd);

  void* context_ = nullptr;  // SSL_CTX
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<uint32_t> done_{0};
  std::atomic<uint32_t> failed_{0};
  std::thread acceptThread_;
};

}  // namespace RESTClient::test
