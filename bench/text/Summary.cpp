/*
 * Turns measured times into rates and ratios and prints them to stdout in aligned columns. A
 * missing time passes through SpeedRatio or Rate as nullopt and comes out as "not measured", so
 * callers can chain the calls unchecked. Every figure's line begins in PrintLabel.
 */
#include "Summary.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace RESTClient::bench {
namespace {

constexpr int kLabelWidth = 44;

// A 10-character label gets a blank and 33 dots; one of 44 or more gets no dots and shifts its
// value right.
void PrintLabel(std::string_view label) {
  std::string padded(label);
  padded += ' ';
  if (padded.size() < kLabelWidth) padded.append(kLabelWidth - padded.size(), '.');
  std::printf("  %s ", padded.c_str());
}

}  // namespace

std::optional<double> SpeedRatio(std::optional<double> oursSeconds,
                                 std::optional<double> referenceSeconds) {
  // Ours is the divisor, so zero counts as missing; 2 s against 7 s gives 3.5.
  if (!oursSeconds || !referenceSeconds || *oursSeconds <= 0) return std::nullopt;
  return *referenceSeconds / *oursSeconds;
}

std::optional<double> Rate(double units, std::optional<double> seconds) {
  if (!seconds || *seconds <= 0) return std::nullopt;
  return units / *seconds;
}

void PrintHeading(std::string_view title) {
  // A string_view need not end in NUL, so its length goes along as the precision.
  std::printf("\n== %.*s\n", static_cast<int>(title.size()), title.data());
}

void PrintRate(std::string_view label, std::optional<double> perSecond, std::string_view unit) {
  PrintLabel(label);
  if (perSecond) {
    std::printf("%12.1f %.*s\n", *perSecond, static_cast<int>(unit.size()), unit.data());
  } else {
    std::printf("not measured\n");
  }
}

void PrintTime(std::string_view label, std::optional<double> seconds) {
  PrintLabel(label);
  if (seconds) {
    std::printf("%12.1f ms\n", *seconds * 1e3);
  } else {
    std::printf("not measured\n");
  }
}

void PrintRatio(std::string_view label, std::optional<double> ratio, double target) {
  PrintLabel(label);
  if (!ratio) {
    std::printf("not measured\n");
  } else if (target > 0) {
    // Judged as printed: 0.8996 shows as 0.900 and meets 0.90.
    const bool met = std::round(*ratio * 1000) >= std::round(target * 1000);
    std::printf("%12.3f  (target >= %.2f: %s)\n", *ratio, target, met ? "met" : "MISSED");
  } else {
    std::printf("%12.3f\n", *ratio);
  }
  std::fflush(stdout);
}

}  // namespace RESTClient::bench
