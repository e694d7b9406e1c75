// The settings that a transport object takes from the environment when it
// is made (TransportFailure.h names the variables and the defaults).
#pragma once

#include <cstdint>

namespace RESTClient::transport {

struct TransportSettings {
  int32_t connectTimeoutSeconds;  // 1 or more
  int32_t lowSpeedSeconds;        // 0: no low-speed check
};

// `lookup` is getenv or a stand-in for it. A variable that is unset, empty
// or not a plain decimal number in range leaves its default.
TransportSettings ReadTransportSettings(const char* (*lookup)(const char* name)) noexcept;

}  // namespace RESTClient::transport
