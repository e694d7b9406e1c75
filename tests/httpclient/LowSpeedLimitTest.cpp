// The low-speed limit: a server that accepts and then stops sending fails
// the send with kTransportStalled once the low-speed time has passed, with
// or without the host's own time-out, while a slow transfer that keeps
// moving goes through. The time comes from the environment when an object
// is made (the default of 60 s is checked in TransportSettingsTest), here
// a short one.
#include <cstdlib>

#include "TransportFixture.h"
#include "support/Environment.h"
#include "support/HostileServer.h"

namespace RESTClient::test {
namespace {

using std::chrono::milliseconds;

class LowSpeedLimitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SetEnvironment(kTransportLowSpeedTimeVariable, "1"), 0);
    CreateHttpClientFunction factory = TransportFactory();
    ASSERT_NE(factory, nullptr);
    client = factory();
    ASSERT_NE(client, nullptr);
    UnsetEnvironment(kTransportLowSpeedTimeVariable);
  }
  void TearDown() override {
    if (client != nullptr) client->DestroyClient();
  }

  int32_t Get(std::string_view path) {
    return client->SendNoBody(u"GET", Widen(server.url(path)).c_str());
  }

  HostileServer server;
  IHttpClient* client = nullptr;
};

TEST_F(LowSpeedLimitTest, AServerThatStopsSendingStallsTheTransfer) {
  const AnswerScript stalls[] = {
      AnswerScript().silent(),
      AnswerScript().write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc").silent(),
  };
  for (const AnswerScript& stall : stalls) {
    server.enqueue(stall);
    EXPECT_EQ(Get("/stall"), kTransportStalled);
    EXPECT_EQ(client->GetStatusCode(), 0);
  }
  // The host's time-out may be longer: the stall ends the send first.
  ASSERT_EQ(client->SetOptionB(30), 1);
  server.enqueue(AnswerScript().silent());
  EXPECT_EQ(Get("/stall"), kTransportStalled);
  // And the next request is answered.
  EXPECT_EQ(Get("/next"), 1);
  EXPECT_EQ(client->GetStatusCode(), 200);
}

TEST_F(LowSpeedLimitTest, TheHostsTimeOutKeepsItsMeaning) {
  ASSERT_EQ(SetEnvironment(kTransportLowSpeedTimeVariable, "20"), 0);
  IHttpClient* patient = TransportFactory()();
  UnsetEnvironment(kTransportLowSpeedTimeVariable);
  ASSERT_NE(patient, nullptr);
  ASSERT_EQ(patient->SetOptionB(1), 1);
  server.enqueue(AnswerScript().silent());
  EXPECT_EQ(patient->SendNoBody(u"GET", Widen(server.url("/silent")).c_str()), kTransportTimedOut);
  patient->DestroyClient();
}

TEST_F(LowSpeedLimitTest, ASlowBodyThatKeepsMovingGoesThrough) {
  // About 25 bytes a second for 1.2 s: slow, but above 1 byte a second.
  // (libcurl counts body bytes only: a head dripped as slowly would stall.)
  const std::string body = "thirty bytes, one at a time..";
  server.enqueue(
      AnswerScript()
          .write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n")
          .drip(body, milliseconds(40)));
  ASSERT_EQ(Get("/drip"), 1);
  const uint8_t* bytes = nullptr;
  uint32_t count = 0;
  ASSERT_EQ(client->GetResponseBytes(&bytes, &count), 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), body);
}

}  // namespace
}  // namespace RESTClient::test
