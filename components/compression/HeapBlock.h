// An output block on the C heap: realloc grows it, moving it where the
// allocator cannot grow it in place (then old and new block coexist while
// the bytes are copied). Large blocks get the advice of memory/MemoryAdvice.h.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

class HeapBlock {
 public:
  HeapBlock() noexcept = default;
  ~HeapBlock() { Release(); }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  // Makes the block `capacity` bytes (more than 0), keeping its first `keep`
  // bytes. False when memory is short: the block is then as it was, or gone
  // when `keep` was 0 (nothing to keep, so it is freed before the new one
  // is taken, and the two never coexist).
  bool Resize(size_t capacity, size_t keep) noexcept;
  void Release() noexcept;

  // Null when no block is held.
  uint8_t* Bytes() const noexcept { return bytes_; }

 private:
  uint8_t* bytes_ = nullptr;
};

}  // namespace RESTClient::compression
