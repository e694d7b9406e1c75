// Token requests against a TLS endpoint with a certificate that nobody
// trusts: refused, and with the TLS version the request asks for at least.
// The endpoint is OpenSSL's (Linux builds only).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "OAuthFixture.h"
#include "TlsLoopbackEndpoint.h"

namespace RESTClient::test {
namespace {

using ExchangeFailure = OAuthTest;

TEST_F(ExchangeFailure, AnUntrustedCertificateIsRefused) {
  TlsLoopbackEndpoint endpoint;
  request.setTokenLocation(Widen(endpoint.url("/token")));
  ExpectFailure(kOAuthTlsFailed, true);
  endpoint.stop();
  EXPECT_EQ(endpoint.connectionsAccepted(), 1u);
  EXPECT_EQ(endpoint.handshakesCompleted(), 0u);
  EXPECT_EQ(endpoint.lastFailureReason(), SSL_R_TLSV1_ALERT_UNKNOWN_CA);
}

TEST_F(ExchangeFailure, TheSecureProtocolIsTheLowestTlsVersionOffered) {
  // Against an endpoint that speaks TLS 1.2 at most, a client that accepts
  // 1.2 gets as far as the certificate; one that asks for 1.3 does not.
  const std::pair<int32_t, int> cases[] = {
      {kSecureProtocolDefault, SSL_R_TLSV1_ALERT_UNKNOWN_CA},
      {kSecureProtocolTls12, SSL_R_TLSV1_ALERT_UNKNOWN_CA},
      {kSecureProtocolTls13, SSL_R_UNSUPPORTED_PROTOCOL},
  };
  for (const auto& [secureProtocol, reason] : cases) {
    SCOPED_TRACE(secureProtocol);
    TlsLoopbackEndpoint tls12Only(TLS1_2_VERSION);
    request.setTokenLocation(Widen(tls12Only.url("/token")));
    ASSERT_TRUE(request.setSecureProtocol(secureProtocol));
    ExpectFailure(kOAuthTlsFailed, true);
    tls12Only.stop();
    EXPECT_EQ(tls12Only.lastFailureReason(), reason);
  }
}

TEST(TlsLoopbackEndpoint, CompletesTheHandshakeOfAClientThatTrustsAnyPeer) {
  // Without this, the test above could pass on an endpoint that never
  // completes a handshake at all.
  TlsLoopbackEndpoint endpoint;
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(endpoint.port());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(context);
  SSL_set_fd(ssl, fd);
  EXPECT_EQ(SSL_connect(ssl), 1);
  SSL_free(ssl);
  SSL_CTX_free(context);
  close(fd);
  endpoint.stop();
  EXPECT_EQ(endpoint.handshakesCompleted(), 1u);
}

}  // namespace
}  // namespace RESTClient::test
