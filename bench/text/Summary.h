// The summary a benchmark program prints after its runs: rates and speed
// ratios computed from the median times that MedianReporter kept, each
// ratio with the target it is held to.
#pragma once

#include <optional>
#include <string_view>

namespace RESTClient::bench {

// How many times faster `ours` is than `reference` (seconds per the same
// unit of work each): reference / ours. nullopt when either is missing.
std::optional<double> SpeedRatio(std::optional<double> oursSeconds,
                                 std::optional<double> referenceSeconds);

// `units` of work done in `seconds`, per second; nullopt when not measured.
std::optional<double> Rate(double units, std::optional<double> seconds);

void PrintHeading(std::string_view title);
// "  label ........ 12345.6 unit", or "not measured".
void PrintRate(std::string_view label, std::optional<double> perSecond, std::string_view unit);
// "  label ........ 12.3 ms", or "not measured".
void PrintTime(std::string_view label, std::optional<double> seconds);
// "  label ........ 0.953 (target >= 0.90: met)". A target of 0 prints the
// ratio alone (for figures that are only informative).
void PrintRatio(std::string_view label, std::optional<double> ratio, double target = 0);

}  // namespace RESTClient::bench
