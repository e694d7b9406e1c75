// The certificates that a token request trusts where the environment names
// them (SSL_CERT_FILE), read for each request, and what the component
// tells the trace file of the TLS connection. The endpoint's certificate
// is self-signed, made for this run; it answers "fine", no JSON, so a
// request that got through TLS ends as kOAuthNotJson.
#include <string>
#include <vector>

#include "OAuthFixture.h"
#include "support/Environment.h"
#include "support/TestCertificate.h"
#include "support/TlsLoopbackServer.h"
#include "support/TraceCapture.h"

namespace RESTClient::test {
namespace {

using TlsTrust = OAuthTest;

TEST_F(TlsTrust, APrivateCaNamedBySslCertFileIsTrusted) {
  const TestCertificate certificate("127.0.0.1", {"IP:127.0.0.1"});
  TlsLoopbackServer tls(certificate);
  request.setTokenLocation(Widen(tls.url("127.0.0.1", "/token")));
  {
    const TraceCapture capture;
    ExpectFailure(kOAuthTlsFailed, true);
    const std::vector<trace::Fact> facts = capture.facts();
    ASSERT_GE(facts.size(), 4u);
    EXPECT_EQ(facts[0].word, trace::kTlsFact);
    const std::vector<trace::Fact> refusal{{"certificate-refused", "self-signed certificate"},
                                           {"certificate-subject", "CN=127.0.0.1"},
                                           {"certificate-issuer", "CN=127.0.0.1"}};
    EXPECT_EQ(std::vector<trace::Fact>(facts.begin() + 1, facts.begin() + 4), refusal);
    EXPECT_EQ(tls.handshakesDone(), 0u);
  }
  SetEnvironment("SSL_CERT_FILE", certificate.certificatePath().c_str());
  const TraceCapture capture;
  ExpectFailure(kOAuthNotJson, true);
  UnsetEnvironment("SSL_CERT_FILE");
  EXPECT_EQ(tls.handshakesDone(), 1u);
  EXPECT_EQ(capture.texts(trace::kTokenEndpointFact), std::vector<std::string>{"200"});
  EXPECT_TRUE(capture.texts(trace::kCertificateRefusedFact).empty());
}

}  // namespace
}  // namespace RESTClient::test
