// The console reporter of Google Benchmark that also keeps what the summary
// of a benchmark program needs: for each benchmark, the median real time of
// one iteration over its repetitions (the one run's time without
// repetitions).
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;

  // Seconds per iteration of the benchmark registered as `name`; nullopt
  // when it did not run (filtered out) or failed.
  std::optional<double> SecondsPerIteration(const std::string& name) const;

 private:
  std::map<std::string, double> seconds_;
  std::map<std::string, bool> failed_;
};

// Initializes Google Benchmark from the command line, runs every benchmark
// registered so far through `reporter` and shuts it down again. Unless the
// command line says otherwise, each benchmark runs `repetitions` times,
// interleaved in random order with the others' repetitions (so that a slow
// phase of the machine does not fall on one side of a ratio only), and only
// the aggregates are shown. Returns the process exit status: 1 for an
// unknown argument, else 0.
int RunRegisteredBenchmarks(int argc, char** argv, int repetitions, MedianReporter& reporter);

}  // namespace RESTClient::bench
