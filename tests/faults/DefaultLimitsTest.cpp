// The limits that hold when the host sets none. Their full lengths (30 s to
// connect, 60 s of a stalled transfer) are too long for a test, so the
// published values are held to what the documentation promises, and the
// stall check is shown to be on by default with its time shortened through
// its environment variable.
#include <gtest/gtest.h>

#include <cstdlib>

#include "FaultClient.h"
#include "compression/CompressionFailure.h"
#include "restclient/GridletStatus.h"
#include "restclient/TransportFailure.h"
#include "restclient/TransportOptions.h"
#include "support/Environment.h"
#include "support/HostileServer.h"

namespace RESTClient::test {
namespace {

TEST(DefaultLimits, HaveTheirDocumentedValues) {
  EXPECT_EQ(kTransportConnectTimeoutSeconds, 30);
  EXPECT_EQ(kTransportLowSpeedBytesPerSecond, 1);
  EXPECT_EQ(kTransportDefaultLowSpeedSeconds, 60);
  EXPECT_EQ(kTransportDefaultResponseLimit, 1u << 30);
  // Decoded gzip output: well below the response limit times the ratio that
  // real JSON reaches.
  EXPECT_EQ(kCompressionDefaultOutputLimit, 256u << 20);
  EXPECT_EQ(kGridletMaxColumns, 4096);
}

TEST(DefaultLimits, ASilentServerStallsWithoutTheHostsTimeOut) {
  ASSERT_EQ(SetEnvironment(kTransportLowSpeedTimeVariable, "1"), 0);
  HostileServer server;
  FaultClient client;  // reads the variable as its transport is made
  ASSERT_TRUE(client.ready());
  server.enqueue(AnswerScript().silent());
  const int32_t result = client.Get(server.url("/silent"));
  EXPECT_EQ(result, kTransportStalled) << TransportFailureText(result);
  server.enqueue(AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").silent());
  EXPECT_EQ(client.Get(server.url("/stalled")), kTransportStalled);
  client.ExpectNextRequestWorks(server);
}

}  // namespace
}  // namespace RESTClient::test
