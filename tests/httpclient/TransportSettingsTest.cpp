// The settings a transport object reads from the environment when it is
// made: the defaults, and values that are taken or left.
#include "httpclient/TransportSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "restclient/TransportOptions.h"

namespace RESTClient::transport {
namespace {

std::map<std::string, std::string> environment;

const char* Lookup(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.c_str();
}

TEST(TransportSettings, DefaultsWithoutTheVariables) {
  environment.clear();
  const TransportSettings settings = ReadTransportSettings(&Lookup);
  EXPECT_EQ(settings.connectTimeoutSeconds, 30);
  EXPECT_EQ(settings.lowSpeedSeconds, 60);
  EXPECT_EQ(kTransportConnectTimeoutSeconds, 30);
  EXPECT_EQ(kTransportDefaultLowSpeedSeconds, 60);
  EXPECT_EQ(kTransportLowSpeedBytesPerSecond, 1);
  EXPECT_EQ(ReadTransportSettings(nullptr).lowSpeedSeconds, 60);
}

TEST(TransportSettings, WhatTheVariablesSet) {
  struct Case {
    const char* connect;
    const char* lowSpeed;
    int32_t connectSeconds;
    int32_t lowSpeedSeconds;
  };
  const Case cases[] = {
      {"5", "2", 5, 2},      {"86400", "86400", 86400, 86400},
      {"0", "0", 30, 0},  // the connect time-out cannot be turned off; the stall check can
      {"", "", 30, 60},      {"86401", "86401", 30, 60},
      {"-1", "-1", 30, 60},  {" 5", "5 ", 30, 60},
      {"5s", "1e3", 30, 60}, {"99999999999999999999", "4294967297", 30, 60},
  };
  for (const Case& c : cases) {
    environment = {{kTransportConnectTimeoutVariable, c.connect},
                   {kTransportLowSpeedTimeVariable, c.lowSpeed}};
    const TransportSettings settings = ReadTransportSettings(&Lookup);
    EXPECT_EQ(settings.connectTimeoutSeconds, c.connectSeconds) << '"' << c.connect << '"';
    EXPECT_EQ(settings.lowSpeedSeconds, c.lowSpeedSeconds) << '"' << c.lowSpeed << '"';
  }
}

}  // namespace
}  // namespace RESTClient::transport
