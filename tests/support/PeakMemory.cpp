#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace RESTClient::test {

bool RestartPeakResidentMemory() {
  // "5" resets the peak resident set size (Linux 4.0 and later).
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good() && PeakResidentBytes() != 0;
}

size_t PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;  // kB
  }
  return 0;
}

}  // namespace RESTClient::test
