// The peak resident memory of this process, so that a test can see the most
// an operation ever held, not just what it left behind: Linux reads it from
// /proc (VmHWM, restarted through clear_refs), Windows from the process's
// memory counters (its peak working set, which nothing can restart).
#pragma once

#include <cstddef>

namespace RESTClient::test {

// Makes the peak equal the current resident memory; false where the system
// cannot (Windows, or a Linux without clear_refs).
bool RestartPeakResidentMemory();
// The peak resident memory in bytes (since the last restart); 0 if unknown.
size_t PeakResidentBytes();
// The resident memory now, in bytes; 0 if unknown.
size_t ResidentBytes();

// The most resident memory added from its construction on. Where the peak
// restarts, that is exact. Elsewhere it is measured from the use at the
// start to the process's peak after, which is never less than what was
// added: a bound that the figure keeps, the operation kept; and it is exact
// as soon as the operation set a new peak of the process.
class PeakMeasure {
 public:
  PeakMeasure();

  // Whether this system tells resident memory at all.
  bool available() const noexcept { return start_ != 0; }
  // The most bytes held above the start, up to now.
  size_t growth() const;
  // Whether growth() is the figure itself rather than a bound above it.
  bool exact() const;

 private:
  bool restarted_;
  size_t peakAtStart_;
  size_t start_;
};

}  // namespace RESTClient::test
