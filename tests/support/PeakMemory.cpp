/*
 * Measures growth as the process's peak less a baseline fixed at construction.
 */
#include "PeakMemory.h"

namespace RESTClient::test {

// Declaration order matters: the restart precedes the peak reading, and start_ uses both.
PeakMeasure::PeakMeasure()
    : restarted_(RestartPeakResidentMemory()),
      peakAtStart_(PeakResidentBytes()),
      start_(restarted_ ? peakAtStart_ : ResidentBytes()) {}

size_t PeakMeasure::growth() const {
  const size_t peak = PeakResidentBytes();
  return peak > start_ ? peak - start_ : 0;
}

bool PeakMeasure::exact() const {
  return restarted_ || PeakResidentBytes() > peakAtStart_;
}

}  // namespace RESTClient::test
