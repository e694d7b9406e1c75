// A program run as a child process, for figures that belong to one process
// alone: its standard output and the peak of its resident memory
// (getrusage's ru_maxrss of the child, as /usr/bin/time -v shows it).
//
// A child's ru_maxrss also covers the memory of the process it was started
// from, up to its exec: a big parent would hide every smaller peak. So the
// program runs as the grandchild of a small launcher, this same program
// started with kLauncherFlag, which reports the peak.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace RESTClient::bench {

struct ChildResult {
  bool succeeded = false;  // ran and exited with 0
  std::string output;      // what it wrote to stdout
  size_t peakResidentBytes = 0;
};

inline constexpr char kLauncherFlag[] = "--peak-of";

// Runs `arguments[0]` (a path) with the arguments through the launcher
// `self` (this program's path); stderr stays this program's.
ChildResult RunChild(const std::string& self, const std::vector<std::string>& arguments);

// The launcher's work (`arguments` after kLauncherFlag): runs them, its
// stdout passed on, then writes the peak as the last line. Its exit code.
int LaunchAndReportPeak(const std::vector<std::string>& arguments);

}  // namespace RESTClient::bench
