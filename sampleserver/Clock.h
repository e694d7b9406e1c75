// The time the server reads for token lifetimes: the steady clock in the
// program, a clock the tests move by hand.
#pragma once

#include <chrono>
#include <functional>

namespace RESTClient::sampleserver {

using TimePoint = std::chrono::steady_clock::time_point;
using Clock = std::function<TimePoint()>;

inline Clock SteadyClock() {
  return [] { return std::chrono::steady_clock::now(); };
}

}  // namespace RESTClient::sampleserver
