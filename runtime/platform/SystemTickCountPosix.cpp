#include <chrono>

#include "platform/SystemTickCount.h"

namespace RESTClient::platform {

uint32_t SystemTickCount() noexcept {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  const int64_t milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // Conversion to an unsigned type is modulo 2^32: the wrap of the original.
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace RESTClient::platform
