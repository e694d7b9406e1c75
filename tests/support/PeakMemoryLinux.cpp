#include <fstream>
#include <string>
#include <string_view>

#include "PeakMemory.h"

namespace RESTClient::test {

namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes; 0 if missing.
size_t StatusBytes(std::string_view name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.size() > name.size() && line.compare(0, name.size(), name) == 0 &&
        line[name.size()] == ':') {
      return static_cast<size_t>(std::stoull(line.substr(name.size() + 1))) * 1024;
    }
  }
  return 0;
}

}  // namespace

bool RestartPeakResidentMemory() {
  // "5" resets the peak resident set size (Linux 4.0 and later).
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good() && PeakResidentBytes() != 0;
}

size_t PeakResidentBytes() {
  return StatusBytes("VmHWM");
}

size_t ResidentBytes() {
  return StatusBytes("VmRSS");
}

}  // namespace RESTClient::test
