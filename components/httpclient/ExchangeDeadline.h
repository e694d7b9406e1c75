// The end of a whole exchange, redirects included (SetOptionB): every
// request of it gets what is left.
#pragma once

#include <chrono>
#include <cstdint>

namespace RESTClient::transport {

class ExchangeDeadline {
 public:
  // Starts now; `seconds` of 0 or less means no limit.
  explicit ExchangeDeadline(int32_t seconds) noexcept;

  bool limited() const noexcept { return limited_; }
  // Milliseconds left, 0 once the deadline has passed (meaningful only when
  // limited()).
  int64_t LeftMilliseconds() const noexcept;

 private:
  using Clock = std::chrono::steady_clock;

  bool limited_;
  Clock::time_point end_;
};

}  // namespace RESTClient::transport
