// The peak resident memory of this process (Linux: VmHWM), restarted from
// the current use, so that a test can see the most an operation ever held,
// not just what it left behind.
#pragma once

#include <cstddef>

namespace RESTClient::test {

// Makes the peak equal the current resident memory; false where the system
// cannot (then the peak cannot be measured).
bool RestartPeakResidentMemory();
// The peak resident memory in bytes since the last restart; 0 if unknown.
size_t PeakResidentBytes();

}  // namespace RESTClient::test
