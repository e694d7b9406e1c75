/*
 * Serves ticks from a replaceable source held in one atomic pointer, falling back to the system
 * clock.
 */
#include "platform/TickCount.h"

#include <atomic>

#include "platform/SystemTickCount.h"

namespace RESTClient::platform {
namespace {

std::atomic<TickSource> installedSource{nullptr};

}  // namespace

uint32_t GetTickCount() noexcept {
  // Loaded once, so the pointer tested is the one called even if SetTickSource runs meanwhile.
  const TickSource source = installedSource.load(std::memory_order_acquire);
  return source != nullptr ? source() : SystemTickCount();
}

void SetTickSource(TickSource source) noexcept {
  installedSource.store(source, std::memory_order_release);
}

}  // namespace RESTClient::platform
