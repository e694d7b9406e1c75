#include "TlsLoopbackEndpoint.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <memory>
#include <stdexcept>

namespace RESTClient::test {

namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
  void operator()(X509* certificate) const noexcept { X509_free(certificate); }
};

// A certificate for 127.0.0.1 (name and address), valid for an hour,
// signed by its own key.
std::unique_ptr<X509, CertificateDeleter> SelfSigned(EVP_PKEY* key) {
  std::unique_ptr<X509, CertificateDeleter> certificate(X509_new());
  if (!certificate) return nullptr;
  X509* x = certificate.get();
  // Versions count from 0, so 2 means X.509 v3, which the extension below needs.
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), -60);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509V3_CTX extensionContext;
  X509V3_set_ctx_nodb(&extensionContext);
  X509V3_set_ctx(&extensionContext, x, x, nullptr, nullptr, 0);
  X509_EXTENSION* alternative =
      X509V3_EXT_conf_nid(nullptr, &extensionContext, NID_subject_alt_name, "IP:127.0.0.1");
  if (alternative == nullptr) return nullptr;
  X509_add_ext(x, alternative, -1);
  // X509_add_ext stored a copy, so this one is still ours to free.
  X509_EXTENSION_free(alternative);
  // Comes last because the signature covers the fields set above.
  if (X509_sign(x, key, EVP_sha256()) == 0) return nullptr;
  return certificate;
}

}  // namespace

TlsLoopbackEndpoint::TlsLoopbackEndpoint(int maximumVersion) {
  // OpenSSL writes to the socket with write(): a client that has gone
  // already must give EPIPE, not end the test process.
  std::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
  if (!key) throw std::runtime_error("no key for the TLS endpoint");
  const auto certificate = SelfSigned(key.get());
  if (!certificate) throw std::runtime_error("no certificate for the TLS endpoint");
  context_ = SSL_CTX_new(TLS_server_method());
  // The context takes its own references to certificate and key, so both may go at the end of the
  // constructor.
  if (context_ == nullptr || SSL_CTX_use_certificate(context_, certificate.get()) != 1 ||
      SSL_CTX_use_PrivateKey(context_, key.get()) != 1 ||
      (maximumVersion != 0 && SSL_CTX_set_max_proto_version(context_, maximumVersion) != 1)) {
    // The destructor does not run when the constructor throws, so the context is freed here;
    // SSL_CTX_free accepts null.
    SSL_CTX_free(context_);
    throw std::runtime_error("TLS endpoint context");
  }

  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // sin_port stays 0, so the system picks a free port, which getsockname then writes back into
  // address.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listenFd_ < 0 ||
      bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 8) != 0 ||
      getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listenFd_ >= 0) close(listenFd_);
    SSL_CTX_free(context_);
    throw std::runtime_error("TLS endpoint cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { acceptLoop(); });
}

TlsLoopbackEndpoint::~TlsLoopbackEndpoint() {
  stop();
  close(listenFd_);
  SSL_CTX_free(context_);
}

void TlsLoopbackEndpoint::stop() {
  // Only the first call goes on: the destructor calls stop() again after a test has, and a second
  // join would throw.
  if (stopping_.exchange(true)) return;
  shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
  thread_.join();
}

std::string TlsLoopbackEndpoint::url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void TlsLoopbackEndpoint::acceptLoop() {
  while (!stopping_) {
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) return;
    ++accepted_;
    // A client that stalls mid-handshake must not keep the endpoint alive.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    SSL* ssl = SSL_new(context_);
    if (ssl != nullptr) {
      SSL_set_fd(ssl, fd);
      // Empties this thread's error queue, so that the reason read below belongs to this
      // handshake.
      ERR_clear_error();
      if (SSL_accept(ssl) == 1) {
        ++handshakes_;
        SSL_shutdown(ssl);
      } else {
        failureReason_ = ERR_GET_REASON(ERR_peek_last_error());
      }
      SSL_free(ssl);
    }
    close(fd);
  }
}

}  // namespace RESTClient::test
