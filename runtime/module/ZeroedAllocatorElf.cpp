// The module refers to ShrAllocateZeroed weakly: with a runtime library that
// lacks it, the module still loads and the reference is null.
#include "module/ZeroedBlock.h"
#include "shr/ZeroedAllocation.h"

namespace RESTClient {

ZeroedAllocator RuntimeZeroedAllocator() noexcept {
  return ShrAllocateZeroed;
}

}  // namespace RESTClient
