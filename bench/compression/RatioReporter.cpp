/*
 * Prints the usual console table while noting one wall-clock time per benchmark, from which ratios
 * are printed after the run. A median takes precedence over single repetitions, whichever arrives
 * first.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace RESTClient::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred || run.iterations == 0) continue;
    // The bare registered name, without the suffixes for repetitions or real time, so lookups can
    // use it as registered.
    const std::string& name = run.run_name.function_name;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (run.run_type == Run::RT_Aggregate && !median) continue;
    if (!median && fromMedian_[name]) continue;
    seconds_[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
    fromMedian_[name] = median;
  }
  // Passes on all runs, including those skipped above.
  ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::SecondsPerIteration(const std::string& name) const {
  const auto found = seconds_.find(name);
  return found == seconds_.end() ? 0.0 : found->second;
}

void RatioReporter::PrintSpeedRatio(const std::string& numerator, const std::string& denominator,
                                    double target) const {
  const double numeratorSeconds = SecondsPerIteration(numerator);
  const double denominatorSeconds = SecondsPerIteration(denominator);
  if (numeratorSeconds <= 0 || denominatorSeconds <= 0) return;
  // Speed is the inverse of time, so the division is turned round: 40 ms against 50 ms gives 1.25.
  const double ratio = denominatorSeconds / numeratorSeconds;
  std::printf("%-28s / %-28s %6.3f  (%.1f ms vs %.1f ms)", numerator.c_str(), denominator.c_str(),
              ratio, numeratorSeconds * 1e3, denominatorSeconds * 1e3);
  if (target > 0) std::printf("  (target >= %.2f: %s)", target, ratio >= target ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace RESTClient::bench
