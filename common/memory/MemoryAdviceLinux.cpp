#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "memory/MemoryAdvice.h"

namespace RESTClient::memory {

void AdviseLargeBlock(void* block, size_t size) noexcept {
  if (block == nullptr || size < kLargeBlock) return;
  // Every page the block touches, the allocator's header page too: a large
  // block is a mapping of its own, and advice on only part of it would
  // split it in two, after which the allocator can no longer grow it in
  // place (mremap) but copies it, holding old and new at once.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto address = reinterpret_cast<uintptr_t>(block);
  const uintptr_t start = address & ~(page - 1);
  const uintptr_t end = (address + size + page - 1) & ~(page - 1);
  // Only a hint: a kernel without transparent huge pages refuses it, and
  // the block works the same.
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace RESTClient::memory
