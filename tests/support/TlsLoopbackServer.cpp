/*
 * A background thread takes loopback connections one after another, performs a TLS handshake on
 * each and sends a fixed answer. The constructor loads the certificate, opens the socket and
 * starts the thread last; the destructor raises the stop flag, joins the thread and then frees
 * what it was using. The flag and the handshake counters are atomic because the test's thread and
 * the accept thread share them.
 */
#include "TlsLoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <stdexcept>

#include "HostileServer.h"
#include "TestCertificate.h"

namespace RESTClient::test {

namespace {

constexpr int kPollMilliseconds = 50;

SSL_CTX* Context(void* context) {
  return static_cast<SSL_CTX*>(context);
}

}  // namespace

TlsLoopbackServer::TlsLoopbackServer(const TestCertificate& certificate) {
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  if (context == nullptr ||
      SSL_CTX_use_certificate_chain_file(context, certificate.certificatePath().c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(context, certificate.keyPath().c_str(), SSL_FILETYPE_PEM) != 1) {
    SSL_CTX_free(context);
    throw std::runtime_error("TlsLoopbackServer: cannot load the certificate");
  }
  context_ = context;
  listenFd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // sin_port stays zero, so bind picks a free port; getsockname then writes the chosen one back
  // here for port_.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenFd_ < 0 ||
      bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 16) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // The destructor does not run when a constructor throws, so both resources are released by
    // hand.
    if (listenFd_ >= 0) close(listenFd_);
    SSL_CTX_free(context);
    throw std::runtime_error("TlsLoopbackServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

TlsLoopbackServer::~TlsLoopbackServer() {
  stopping_.store(true);
  if (acceptThread_.joinable()) acceptThread_.join();
  close(listenFd_);
  SSL_CTX_free(Context(context_));
}

std::string TlsLoopbackServer::url(std::string_view host, std::string_view path) const {
  std::string result = "https://" + std::string(host) + ":" + std::to_string(port_);
  if (path.empty() || path.front() != '/') result += '/';
  result += path;
  return result;
}

void TlsLoopbackServer::acceptLoop() {
  while (!stopping_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    // A timeout leads back to the stopping_ test, so an idle server notices the destructor within
    // about 50 ms.
    if (poll(&p, 1, kPollMilliseconds) <= 0) continue;
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // A peer that stalls cannot hold the server for long.
    const timeval bound{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    serve(fd);
    close(fd);
  }
}

void TlsLoopbackServer::serve(int fd) {
  SSL* tls = SSL_new(Context(context_));
  if (tls == nullptr) return;
  SSL_set_fd(tls, fd);
  if (SSL_accept(tls) != 1) {
    failed_.fetch_add(1);
    SSL_free(tls);
    return;
  }
  // Counted before the request is read, so a client that sends nothing after its handshake still
  // counts.
  done_.fetch_add(1);
  std::string head;
  char chunk[4096];
  // Searching the whole head finds a blank line split across two reads.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < (1u << 16)) {
    const int got = SSL_read(tls, chunk, sizeof chunk);
    if (got <= 0) break;
    head.append(chunk, static_cast<size_t>(got));
  }
  SSL_write(tls, kFineAnswer.data(), static_cast<int>(kFineAnswer.size()));
  SSL_shutdown(tls);
  SSL_free(tls);
}

}  // namespace RESTClient::test
