// The number of seconds that an environment variable of the components
// names (RESTCLIENT_CONNECT_TIMEOUT, RESTCLIENT_LOW_SPEED_TIME): a plain
// decimal number, nothing around it. The transport and the OAuth component
// read the connect time-out by the same rules here.
#pragma once

#include <cstdint>

#include "restclient/TransportOptions.h"

namespace RESTClient::settings {

// The seconds `text` names, from `least` to a day; `fallback` when it is
// null, empty, not a plain decimal number, or out of that range.
inline int32_t SecondsOfVariable(const char* text, int32_t least, int32_t fallback) noexcept {
  // A day is more than any connect or stall time a user means.
  constexpr int32_t kMostSeconds = kTransportLongestConnectTimeoutSeconds;
  if (text == nullptr || *text == '\0') return fallback;
  int32_t value = 0;
  for (const char* digit = text; *digit != '\0'; ++digit) {
    if (*digit < '0' || *digit > '9') return fallback;
    value = value * 10 + (*digit - '0');
    if (value > kMostSeconds) return fallback;
  }
  return value < least ? fallback : value;
}

// The connect time-out that the text of kTransportConnectTimeoutVariable
// names: 1 to kTransportLongestConnectTimeoutSeconds, else
// kTransportConnectTimeoutSeconds (connecting cannot be left unlimited).
inline int32_t ConnectTimeoutSecondsOf(const char* text) noexcept {
  return SecondsOfVariable(text, 1, kTransportConnectTimeoutSeconds);
}

}  // namespace RESTClient::settings
