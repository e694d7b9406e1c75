// The resident memory of this process (Linux: VmRSS of /proc/self/status).
#pragma once

#include <cstddef>

namespace RESTClient::bench {

// In bytes; 0 when it cannot be read.
size_t ResidentBytes();

}  // namespace RESTClient::bench
