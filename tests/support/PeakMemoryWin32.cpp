// Windows keeps the peak working set of a process and offers no way to
// restart it, so RestartPeakResidentMemory always declines and PeakMeasure
// measures from the working set at its start (PeakMemory.h).
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include "PeakMemory.h"

namespace RESTClient::test {

namespace {

PROCESS_MEMORY_COUNTERS Counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return {};
  return counters;
}

}  // namespace

bool RestartPeakResidentMemory() {
  return false;
}

size_t PeakResidentBytes() {
  return Counters().PeakWorkingSetSize;
}

size_t ResidentBytes() {
  return Counters().WorkingSetSize;
}

}  // namespace RESTClient::test
