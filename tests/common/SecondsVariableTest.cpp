// The seconds that the components' environment variables name: what is
// taken, and what leaves the default. The transport (TransportSettings) and
// the OAuth component read RESTCLIENT_CONNECT_TIMEOUT with
// ConnectTimeoutSecondsOf.
#include "settings/SecondsVariable.h"

#include <gtest/gtest.h>

#include "restclient/OAuthFailure.h"
#include "restclient/TransportOptions.h"

namespace RESTClient::settings {
namespace {

TEST(SecondsVariable, TheConnectTimeoutTakesOneSecondToADay) {
  struct Case {
    const char* text;
    int32_t seconds;
  };
  const Case cases[] = {
      {nullptr, 30},
      {"", 30},
      {"1", 1},
      {"5", 5},
      {"007", 7},
      {"86400", 86400},
      {"0", 30},  // connecting cannot be left unlimited
      {"86401", 30},
      {"-1", 30},
      {"+5", 30},
      {" 5", 30},
      {"5 ", 30},
      {"5s", 30},
      {"1.5", 30},
      {"1e3", 30},
      {"0x10", 30},
      {"4294967297", 30},
      {"99999999999999999999", 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConnectTimeoutSecondsOf(c.text), c.seconds) << (c.text ? c.text : "(unset)");
  }
  // Both components fall back to the same number.
  EXPECT_EQ(kTransportConnectTimeoutSeconds, 30);
  EXPECT_EQ(kOAuthConnectTimeoutSeconds, kTransportConnectTimeoutSeconds);
}

TEST(SecondsVariable, TheLeastAndTheFallbackAreTheCallers) {
  struct Case {
    const char* text;
    int32_t least;
    int32_t fallback;
    int32_t seconds;
  };
  const Case cases[] = {
      {"0", 0, 60, 0},  {"0", 1, 60, 60},   {"9", 10, 60, 60},       {"10", 10, 60, 10},
      {"x", 0, 60, 60}, {nullptr, 0, 7, 7}, {"86400", 0, 60, 86400}, {"86401", 0, 60, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SecondsOfVariable(c.text, c.least, c.fallback), c.seconds)
        << (c.text ? c.text : "(unset)") << " least " << c.least;
  }
}

}  // namespace
}  // namespace RESTClient::settings
