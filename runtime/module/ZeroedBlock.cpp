/*
 * Hands out zeroed blocks, from the runtime's zero-filling allocator if present, else from
 * ShrAllocate.
 */
#include "module/ZeroedBlock.h"

#include <cstring>

#include "restclient/SharedRuntime.h"

namespace RESTClient {

void* AllocateZeroedBlock(uint32_t size) noexcept {
  if (const ZeroedAllocator allocate = RuntimeZeroedAllocator()) return allocate(size);
  void* block = ShrAllocate(size);
  // memset must not be given null.
  if (block != nullptr) std::memset(block, 0, size);
  return block;
}

}  // namespace RESTClient
