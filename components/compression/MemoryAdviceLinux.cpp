#include <sys/mman.h>
#include <unistd.h>

#include "MemoryAdvice.h"

namespace RESTClient::compression {

namespace {

// Below this size the block is not worth a system call (and a huge page
// could not fit in it twice anyway).
constexpr size_t kLargeBlock = 4u << 20;

}  // namespace

void AdviseLargeBlock(uint8_t* block, size_t size) noexcept {
  if (size < kLargeBlock) return;
  // Every page the block touches, the allocator's header page too: a large
  // block is a mapping of its own, and advice on only part of it would
  // split it in two, after which the allocator can no longer grow it in
  // place (mremap) but copies it, holding old and new at once.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto address = reinterpret_cast<uintptr_t>(block);
  const uintptr_t start = address & ~(page - 1);
  const uintptr_t end = (address + size + page - 1) & ~(page - 1);
  // Only a hint: a kernel without transparent huge pages refuses it, and
  // the block works the same. The range starts at the block's first page.
  madvise(block - (address - start), end - start, MADV_HUGEPAGE);
}

}  // namespace RESTClient::compression
