// A hint to the operating system about a large block that is about to be
// written from start to end. On Linux, backing it with huge pages cuts the
// cost of first touching fresh memory several times over (one fault per
// 2 MiB instead of per 4 KiB), which otherwise rivals the cost of filling
// the block. MemoryAdviceLinux.cpp gives the hint; MemoryAdviceNone.cpp,
// for other systems, gives none.
#pragma once

#include <cstddef>

namespace RESTClient::memory {

// Blocks smaller than this get no advice: not worth a system call (and a
// huge page could not fit in them twice anyway).
inline constexpr size_t kLargeBlock = size_t{4} << 20;

// `block` is the start of what the allocator gave, `size` its whole length.
void AdviseLargeBlock(void* block, size_t size) noexcept;

}  // namespace RESTClient::memory
