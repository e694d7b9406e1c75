// The certificates the transport trusts where the environment names them
// (SSL_CERT_FILE, SSL_CERT_DIR), read when an object is made, and what it
// tells the trace file of a TLS connection: the version and cipher, and
// for a refused certificate the reason, its subject and its issuer. The
// peer's certificate is self-signed, made for this run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TransportFixture.h"
#include "support/Environment.h"
#include "support/HashedCertificateFolder.h"
#include "support/TestCertificate.h"
#include "support/TlsLoopbackServer.h"
#include "support/TraceCapture.h"

namespace RESTClient::test {
namespace {

struct TrustRow {
  const char* name;
  const char* commonName;
  std::vector<std::string> subjectAltNames;
  const char* variable;  // what names the certificate as trusted; null: nothing
  bool inFolder;         // SSL_CERT_DIR, else SSL_CERT_FILE
  int32_t result;
  // The facts told of the failure (not the tls one, told always).
  std::vector<trace::Fact> failureFacts;
};

std::ostream& operator<<(std::ostream& out, const TrustRow& row) {
  return out << row.name;
}

const TrustRow kTrustRows[] = {
    {"Untrusted",
     "127.0.0.1",
     {"IP:127.0.0.1"},
     nullptr,
     false,
     kTransportTlsFailed,
     {{"certificate-refused", "self-signed certificate"},
      {"certificate-subject", "CN=127.0.0.1"},
      {"certificate-issuer", "CN=127.0.0.1"},
      {"tls-failed", "SSL certificate problem: self-signed certificate"}}},
    {"TrustedByFile", "127.0.0.1", {"IP:127.0.0.1"}, "SSL_CERT_FILE", false, 1, {}},
    {"TrustedByFolder", "127.0.0.1", {"IP:127.0.0.1"}, "SSL_CERT_DIR", true, 1, {}},
    // Trusted, but for another name: libcurl compares the names itself.
    {"TrustedForAnotherHost",
     "wrong.example",
     {"DNS:wrong.example"},
     "SSL_CERT_FILE",
     false,
     kTransportTlsFailed,
     {{"tls-failed",
       "SSL: no alternative certificate subject name matches target host name '127.0.0.1'"}}},
};

class TransportTlsTrust : public ::testing::TestWithParam<TrustRow> {
 protected:
  void TearDown() override {
    UnsetEnvironment("SSL_CERT_FILE");
    UnsetEnvironment("SSL_CERT_DIR");
  }
};

TEST_P(TransportTlsTrust, TrustsWhatTheEnvironmentNamesAndTellsTheHandshake) {
  const TrustRow& row = GetParam();
  const TestCertificate certificate(row.commonName, row.subjectAltNames);
  const HashedCertificateFolder folder(certificate.certificatePath());
  TlsLoopbackServer tls(certificate);
  if (row.variable != nullptr) {
    SetEnvironment(row.variable,
                   row.inFolder ? folder.path().c_str() : certificate.certificatePath().c_str());
  }
  const TraceCapture capture;
  IHttpClient* client = TransportFactory()();
  ASSERT_NE(client, nullptr);
  const int32_t result = client->SendNoBody(u"GET", Widen(tls.url("127.0.0.1", "/")).c_str());
  EXPECT_EQ(result, row.result) << TransportFailureText(result);
  EXPECT_EQ(client->GetStatusCode(), result == 1 ? 200 : 0);
  client->DestroyClient();

  std::vector<trace::Fact> facts = capture.facts();
  ASSERT_FALSE(facts.empty());
  EXPECT_EQ(facts.front().word, trace::kTlsFact);
  EXPECT_TRUE(facts.front().text.starts_with("TLSv1.3 TLS_")) << facts.front().text;
  facts.erase(facts.begin());
  EXPECT_EQ(facts, row.failureFacts);
}

INSTANTIATE_TEST_SUITE_P(Rows, TransportTlsTrust, ::testing::ValuesIn(kTrustRows),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
