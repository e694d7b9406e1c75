/*
 * Reports no zero-filling allocator, so AllocateZeroedBlock clears its blocks itself.
 */
#include "module/ZeroedBlock.h"

namespace RESTClient {

ZeroedAllocator RuntimeZeroedAllocator() noexcept {
  return nullptr;
}

}  // namespace RESTClient
