/*
 * Keeps one malloc block, whose pointer changes only once an allocation has succeeded or the block
 * is freed.
 */
#include "HeapBlock.h"

#include <cstdlib>

#include "memory/MemoryAdvice.h"

namespace RESTClient::compression {

bool HeapBlock::Resize(size_t capacity, size_t keep) noexcept {
  void* moved = nullptr;
  if (keep == 0) {
    Release();
    moved = std::malloc(capacity);
  } else {
    // A failed realloc leaves the old block allocated, and `bytes_` still owns it.
    moved = std::realloc(bytes_, capacity);
  }
  if (moved == nullptr) return false;
  bytes_ = static_cast<uint8_t*>(moved);
  memory::AdviseLargeBlock(bytes_, capacity);
  return true;
}

void HeapBlock::Release() noexcept {
  std::free(bytes_);
  bytes_ = nullptr;
}

}  // namespace RESTClient::compression
