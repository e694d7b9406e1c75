// TLS peers whose certificate a client must refuse: self-signed (made with
// openssl for this run, for the very address asked) and issued for another
// host. The send fails with kTransportTlsFailed before any request goes
// out, and the client goes on.
//
// Neither certificate chains to a trusted root, and the transport offers no
// way to trust one, so both rows are refused at the chain; the wrong-host
// row stays as the case a trusted root would reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FaultClient.h"
#include "restclient/TransportFailure.h"
#include "support/HostileServer.h"
#include "support/TestCertificate.h"
#include "support/TlsLoopbackServer.h"

namespace RESTClient::test {
namespace {

struct UntrustedPeer {
  const char* name;
  std::string commonName;
  std::vector<std::string> subjectAltNames;
};

std::ostream& operator<<(std::ostream& out, const UntrustedPeer& row) {
  return out << row.name;
}

const UntrustedPeer kUntrustedPeers[] = {
    {"SelfSigned", "127.0.0.1", {"IP:127.0.0.1", "DNS:localhost"}},
    {"WrongHost", "wrong.example", {"DNS:wrong.example"}},
};

class TlsFaults : public ::testing::TestWithParam<UntrustedPeer> {
 protected:
  HostileServer server;
  FaultClient client;
};

TEST_P(TlsFaults, AreRefusedBeforeAnyRequest) {
  ASSERT_TRUE(client.ready());
  const TestCertificate certificate(GetParam().commonName, GetParam().subjectAltNames);
  TlsLoopbackServer tls(certificate);
  const int32_t result = client.Get(tls.url("127.0.0.1", "/secret"));
  EXPECT_EQ(result, kTransportTlsFailed) << TransportFailureText(result);
  EXPECT_EQ(client.text(), u"<null>");
  EXPECT_EQ(tls.handshakesDone(), 0u) << "the client finished a handshake it should have refused";
  client.ExpectNextRequestWorks(server);
}

INSTANTIATE_TEST_SUITE_P(Rows, TlsFaults, ::testing::ValuesIn(kUntrustedPeers),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace RESTClient::test
