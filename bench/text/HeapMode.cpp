#include "HeapMode.h"

#include <malloc.h>

#include <climits>
#include <cstring>

namespace RESTClient::bench {

bool TakeWarmHeapFlag(int& argc, char** argv) {
  bool found = false;
  int kept = 0;
  for (int i = 0; i < argc; ++i) {
    if (i > 0 && std::strcmp(argv[i], "--warm_heap") == 0) {
      found = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  if (found) {
    // No block is mapped on its own, and the top of the heap is never given
    // back: a freed block of 160 MiB is there for the next allocation.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
  }
  return found;
}

const char* HeapModeDescription(bool warmHeap) {
  return warmHeap ? "warm heap (--warm_heap): freed memory is reused, no page faults"
                  : "default heap: every large block is fresh pages (run with --warm_heap "
                    "to see the conversions alone)";
}

}  // namespace RESTClient::bench
