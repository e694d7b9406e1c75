// Console output of Google Benchmark, plus the real time per iteration of
// each benchmark kept for ratios (the median when repetitions are run).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace RESTClient::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Seconds per iteration of the benchmark of that name; 0 when it did not run.
  double SecondsPerIteration(const std::string& name) const;
  // Prints "numerator / denominator" as a speed ratio: denominator's time
  // over numerator's (above 1: the numerator is faster), and with a target
  // above 0 whether the ratio meets it.
  void PrintSpeedRatio(const std::string& numerator, const std::string& denominator,
                       double target = 0) const;

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> fromMedian_;
};

}  // namespace RESTClient::bench
