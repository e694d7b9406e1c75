#include "platform/TickCount.h"

#include <atomic>
#include <chrono>

namespace RESTClient::platform {
namespace {

std::atomic<TickSource> installedSource{nullptr};

uint32_t SteadyClockTicks() noexcept {
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  const int64_t milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  // Conversion to an unsigned type is modulo 2^32: the wrap of the original.
  return static_cast<uint32_t>(milliseconds);
}

}  // namespace

uint32_t GetTickCount() noexcept {
  const TickSource source = installedSource.load(std::memory_order_acquire);
  return source != nullptr ? source() : SteadyClockTicks();
}

void SetTickSource(TickSource source) noexcept {
  installedSource.store(source, std::memory_order_release);
}

}  // namespace RESTClient::platform
