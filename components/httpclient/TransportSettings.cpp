#include "TransportSettings.h"

#include "restclient/TransportOptions.h"

namespace RESTClient::transport {

namespace {

// A day is more than any connect or stall time a user means.
constexpr int32_t kMostSeconds = 24 * 60 * 60;

// The seconds a variable names, from `least` to kMostSeconds; `fallback`
// when it is unset or anything else.
int32_t SecondsOf(const char* text, int32_t least, int32_t fallback) noexcept {
  if (text == nullptr || *text == '\0') return fallback;
  int32_t value = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return fallback;
    value = value * 10 + (*digit - '0');
    if (value > kMostSeconds) return fallback;
  }
  return value < least ? fallback : value;
}

}  // namespace

TransportSettings ReadTransportSettings(const char* (*lookup)(const char* name)) noexcept {
  TransportSettings settings{kTransportConnectTimeoutSeconds, kTransportDefaultLowSpeedSeconds};
  if (lookup == nullptr) return settings;
  settings.connectTimeoutSeconds =
      SecondsOf(lookup(kTransportConnectTimeoutVariable), 1, kTransportConnectTimeoutSeconds);
  settings.lowSpeedSeconds =
      SecondsOf(lookup(kTransportLowSpeedTimeVariable), 0, kTransportDefaultLowSpeedSeconds);
  return settings;
}

}  // namespace RESTClient::transport
