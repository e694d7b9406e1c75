/*
 * Scans the status text for the VmRSS line, whose kB figure becomes bytes: 2048 gives 2097152.
 */
#include "ResidentMemory.h"

#include <fstream>
#include <string>

namespace RESTClient::bench {

size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;  // kB
  }
  return 0;
}

}  // namespace RESTClient::bench
