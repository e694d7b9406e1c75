// A zero-filled block of the shared runtime, beyond the three functions that
// every host's runtime gives: this library has it (Linux builds), a host's
// runtime may not. The module therefore refers to it weakly and, where it is
// missing, zero-fills a block of ShrAllocate itself (module/ZeroedBlock.h).
// Released with ShrRelease, counted and failed like any other block.
#pragma once

#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

extern "C" {

// `size` zero bytes, or null when no memory is left or a scripted failure
// applies. Fresh pages from the system are zero already and are not written
// again, so a large block costs only the pages that its user writes.
__attribute__((weak, visibility("default"))) void* RESTCLIENT_CALL
ShrAllocateZeroed(uint32_t size) noexcept;

}  // extern "C"

}  // namespace RESTClient
