/*
 * Times blocks of requests on the calling thread and turns the stored times into a ratio.
 * RunPairedRounds appends one wall-clock and one CPU time per finished block to its side, so index
 * i stands for round i in every vector, and MedianSpeedRatio relies on that to divide times of the
 * same round.
 */
#include "PairedRounds.h"

#include <time.h>

#include <algorithm>

namespace RESTClient::bench {
namespace {

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

const std::vector<double>& Times(const Side& side, Measure measure) {
  return measure == Measure::kCpu ? side.blockCpuSeconds : side.blockSeconds;
}

}  // namespace

RoundsResult RunPairedRounds(std::vector<Side>& sides, size_t rounds, size_t blockSize,
                             std::chrono::seconds timeLimit) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeLimit;
  for (Side& side : sides) {
    side.blockSeconds.clear();
    side.blockCpuSeconds.clear();
  }
  RoundsResult result;
  for (size_t round = 0; round < rounds; ++round) {
    for (size_t turn = 0; turn < sides.size(); ++turn) {
      // With five sides, round 0 starts at side 0 and round 6 at side 6 % 5 = 1.
      Side& side = sides[(round + turn) % sides.size()];
      const Clock::time_point start = Clock::now();
      const double cpuStart = ThreadCpuSeconds();
      for (size_t i = 0; i < blockSize; ++i) {
        if (!side.request()) {
          // The broken block leaves no time behind; blocks finished earlier keep theirs.
          result.failure = side.name + ": a request failed";
          return result;
        }
      }
      const double cpuEnd = ThreadCpuSeconds();
      const Clock::time_point end = Clock::now();
      side.blockSeconds.push_back(std::chrono::duration<double>(end - start).count());
      side.blockCpuSeconds.push_back(cpuEnd - cpuStart);
      // Checked only between blocks, so a run can overshoot the limit by up to one block.
      if (end > deadline) {
        result.failure = "the time limit was reached";
        return result;
      }
    }
  }
  result.complete = true;
  return result;
}

std::optional<double> Median(std::vector<double> values) {
  if (values.empty()) return std::nullopt;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  // An even count averages the middle pair: 1, 2, 4, 10 gives 3.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::optional<double> MedianSpeedRatio(const Side& ours, const Side& reference, Measure measure) {
  const std::vector<double>& oursTimes = Times(ours, measure);
  const std::vector<double>& referenceTimes = Times(reference, measure);
  std::vector<double> ratios;
  // After an early stop some sides have one block more; the unpaired one is left out.
  const size_t rounds = std::min(oursTimes.size(), referenceTimes.size());
  for (size_t i = 0; i < rounds; ++i) {
    if (oursTimes[i] > 0) ratios.push_back(referenceTimes[i] / oursTimes[i]);
  }
  return Median(std::move(ratios));
}

}  // namespace RESTClient::bench
