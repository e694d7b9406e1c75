// The most resident memory an operation adds while it runs (PeakMeasure of
// PeakMemory.h: the process's peak restarted before it where the system can,
// else a figure never below the true one). Every test case runs in a
// process of its own, so nothing else of the suite weighs in.
//
// Sanitizer runtimes keep freed blocks in quarantine and add shadow memory,
// so their peaks say nothing about the code under test: bounds hold in the
// plain build only (kPeakBoundsApply), and sanitizer builds still print
// the figures.
#pragma once

#include <cstddef>
#include <functional>

namespace RESTClient::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kPeakBoundsApply = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool kPeakBoundsApply = false;
#else
inline constexpr bool kPeakBoundsApply = true;
#endif
#else
inline constexpr bool kPeakBoundsApply = true;
#endif

inline constexpr size_t kMiB = size_t{1} << 20;

// The peak resident memory during `operation` above the use before it, in
// bytes (on Windows a bound above it, which the bounds below may hold to);
// records it as the test property "peak_growth_mib" and prints it. A test
// failure (and 0) where the system cannot measure it.
size_t PeakGrowthDuring(const std::function<void()>& operation);

// A test failure when `growth` passes `bound`, where bounds apply.
void ExpectPeakWithin(size_t growth, size_t bound);

}  // namespace RESTClient::test
