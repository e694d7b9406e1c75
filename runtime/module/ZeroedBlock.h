// Blocks of the shared runtime that must be zero behind what the module
// writes into them. The module's own runtime library hands them out
// zero-filled, leaving fresh pages from the system untouched (so a large
// block costs only the pages actually written); a host's runtime that has
// only the three functions gives a block of ShrAllocate, zero-filled here.
#pragma once

#include <cstdint>

namespace RESTClient {

// A block of `size` zero bytes (released with ShrRelease), or null when the
// runtime has no memory for it.
void* AllocateZeroedBlock(uint32_t size) noexcept;

// The runtime's own zero-filling allocation, or null where the runtime that
// the module runs with has none (ZeroedAllocatorElf.cpp looks for it;
// ZeroedAllocatorNone.cpp, for systems without weak references, never
// finds one).
using ZeroedAllocator = void* (*)(uint32_t size) noexcept;
ZeroedAllocator RuntimeZeroedAllocator() noexcept;

}  // namespace RESTClient
