// A server signed by a private CA: refused (-103) with what -v shows of the
// refused certificate, and reached with --cacert FILE or --capath DIR.
// The server and its certificate are OpenSSL's (Linux builds only).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RestclientProgram.h"
#include "support/HashedCertificateFolder.h"
#include "support/TestCertificate.h"
#include "support/TlsLoopbackServer.h"

namespace RESTClient::test {
namespace {

TEST(RestclientPrivateCa, IsTrustedOnlyWhenGiven) {
  const TestCertificate certificate("127.0.0.1", {"IP:127.0.0.1"});
  const HashedCertificateFolder folder(certificate.certificatePath());
  TlsLoopbackServer tls(certificate);
  const std::string url = tls.url("127.0.0.1", "/private");
  const std::string refused =
      "restclient: -103: TLS handshake or certificate verification failed (the server's "
      "certificate must be valid for its name and signed by a trusted CA (--cacert FILE for a "
      "private one; on Windows the system's store), and the server must offer the --tls-min "
      "version or newer; -v shows the certificate)\n";
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string errStart;  // stderr starts with it
    std::string errEnd;    // and ends with it
    std::string outEnd;
  };
  const Case cases[] = {
      {{url}, 3, refused, refused, ""},
      {{"-v", url},
       3,
       "> GET " + url + "\n* TLS: TLSv1.3, cipher TLS_",
       "\n* certificate refused: self-signed certificate\n* certificate subject: CN=127.0.0.1\n"
       "* certificate issuer: CN=127.0.0.1\n* TLS failed: SSL certificate problem: self-signed "
       "certificate\n" +
           refused,
       ""},
      {{"-i", "--cacert", certificate.certificatePath(), url}, 0, "", "", "\n\nfine"},
      {{"-i", "--capath", folder.path(), url}, 0, "", "", "\n\nfine"},
      {{"-v", "--cacert", certificate.certificatePath(), url},
       0,
       "* CA certificates from --cacert '" + certificate.certificatePath() + "'\n> GET " + url +
           "\n* TLS: TLSv1.3, cipher TLS_",
       "",
       "fine"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = RunRestclient(c.arguments);
    const std::string shown = testing::PrintToString(c.arguments) + "\n" + Shown(result);
    EXPECT_EQ(result.exitCode, c.exitCode) << shown;
    EXPECT_TRUE(result.err.starts_with(c.errStart)) << shown;
    EXPECT_TRUE(result.err.ends_with(c.errEnd)) << shown;
    EXPECT_TRUE(result.out.ends_with(c.outEnd)) << shown;
  }
  // Three runs trusted it; the two without --cacert or --capath never got
  // through a handshake.
  EXPECT_EQ(tls.handshakesDone(), 3u);
}

}  // namespace
}  // namespace RESTClient::test
