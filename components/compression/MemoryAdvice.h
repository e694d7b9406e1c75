// A hint to the operating system about a large output block. Decoding
// writes each byte of the block once, in order; on Linux, backing it with
// huge pages cuts the cost of first touching fresh memory several times over,
// which otherwise rivals the cost of decoding itself.
// MemoryAdviceLinux.cpp gives the hint; MemoryAdviceNone.cpp, for other
// systems, gives none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

void AdviseLargeBlock(uint8_t* block, size_t size) noexcept;

}  // namespace RESTClient::compression
