// Measures several ways of making the same request in one run, so that the
// machine's ups and downs fall on all of them alike: in each round every
// side makes one block of requests in turn (the order rotates from round to
// round), and the time of each block is kept: the wall-clock time and the
// CPU time of the thread that makes the requests (CLOCK_THREAD_CPUTIME_ID),
// which leaves out what the server and the rest of the machine do. A speed
// ratio of two sides is the median of their per-round ratios.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RESTClient::bench {

struct Side {
  std::string name;
  std::function<bool()> request;        // one request; false when it failed
  std::vector<double> blockSeconds;     // wall-clock, one per round
  std::vector<double> blockCpuSeconds;  // the requesting thread's CPU, one per round
};

enum class Measure { kWall, kCpu };

struct RoundsResult {
  bool complete = false;  // every block of every round ran without a failure
  std::string failure;    // what ended the run early
};

// Runs `rounds` rounds of `blockSize` requests per side, at most until
// `timeLimit` has passed.
RoundsResult RunPairedRounds(std::vector<Side>& sides, size_t rounds, size_t blockSize,
                             std::chrono::seconds timeLimit);

// The median of the values; nullopt when there are none.
std::optional<double> Median(std::vector<double> values);

// How many times faster `ours` is than `reference`: the median over the
// rounds of reference's block time / ours, in wall-clock or CPU time.
std::optional<double> MedianSpeedRatio(const Side& ours, const Side& reference,
                                       Measure measure = Measure::kWall);

}  // namespace RESTClient::bench
