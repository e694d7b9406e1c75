/*
 * Fixes an end point on the steady clock, which wall clock changes do not move.
 */
#include "ExchangeDeadline.h"

namespace RESTClient::transport {

ExchangeDeadline::ExchangeDeadline(int32_t seconds) noexcept
    : limited_(seconds > 0), end_(Clock::now() + std::chrono::seconds(seconds > 0 ? seconds : 0)) {}

int64_t ExchangeDeadline::LeftMilliseconds() const noexcept {
  // The cast truncates: 999 microseconds left count as 0.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now());
  return left.count() > 0 ? static_cast<int64_t>(left.count()) : 0;
}

}  // namespace RESTClient::transport
