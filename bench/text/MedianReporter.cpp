/*
 * Records a time per benchmark while the console output goes on as usual, and starts Google
 * Benchmark with default flags. RunRegisteredBenchmarks drives ReportRuns through the library, so
 * SecondsPerIteration has figures only after it has run.
 */
#include "MedianReporter.h"

#include <string>
#include <vector>

namespace RESTClient::bench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    const std::string& name = run.run_name.function_name;
    if (run.error_occurred) {
      // One failed repetition rules the benchmark out for good: its stored time goes, and later
      // runs under that name are skipped.
      failed_[name] = true;
      seconds_.erase(name);
      continue;
    }
    if (failed_[name]) continue;
    // The adjusted time is in the run's own unit; 12.5 ms divided by 1000 gives 0.0125 s.
    const double seconds =
        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime) {
        seconds_[name] = seconds;
      }
    } else if (run.repetitions <= 1) {
      seconds_[name] = seconds;
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

std::optional<double> MedianReporter::SecondsPerIteration(const std::string& name) const {
  const auto found = seconds_.find(name);
  if (found == seconds_.end()) return std::nullopt;
  return found->second;
}

int RunRegisteredBenchmarks(int argc, char** argv, int repetitions, MedianReporter& reporter) {
  // The defaults go first, so that the command line's flags come later and
  // win.
  std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  std::vector<char*> arguments(argv, argv + argc);
  // The defaults go behind the program name. The vector holds pointers into the three strings,
  // which must outlive the benchmark run.
  arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0),
                   {repeat.data(), interleave.data(), aggregates.data()});
  arguments.push_back(nullptr);
  // The closing null is not counted: two arguments make six entries and an argc of 5.
  argc = static_cast<int>(arguments.size()) - 1;
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace RESTClient::bench
