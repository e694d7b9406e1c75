// An output block in address space reserved once for the most it may ever
// hold, with memory committed page by page as it grows and given back as
// it shrinks: it never moves, so growing copies nothing and never holds an
// old and a new block at once. Only the committed pages count as memory;
// the rest of the reservation is address space, released with the block.
//
// ReservedBlockWin32.cpp reserves with VirtualAlloc, where the heap moves a
// large block on every growth. ReservedBlockNone.cpp, for the other systems
// (Linux's heap grows large blocks in place), reserves nothing: Reserve
// fails, and the caller keeps its block on the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

class ReservedBlock {
 public:
  ReservedBlock() noexcept = default;
  ~ReservedBlock() { Release(); }
  ReservedBlock(const ReservedBlock&) = delete;
  ReservedBlock& operator=(const ReservedBlock&) = delete;

  // Reserves address space for `bound` bytes (more than 0), committing
  // none. False when no block is held and none can be reserved (the
  // address space left has no room that large, or this system reserves
  // nothing).
  bool Reserve(size_t bound) noexcept;
  // Makes the first `size` bytes (1 to the bound) usable, committing the
  // pages up to them or giving back those past them; the bytes below both
  // the old and the new size stay. False when memory is short (nothing
  // changes then).
  bool Commit(size_t size) noexcept;
  // Gives back the memory and the address space.
  void Release() noexcept;

  // Null when no block is held.
  uint8_t* Bytes() const noexcept { return bytes_; }
  bool Held() const noexcept { return bytes_ != nullptr; }

 private:
  uint8_t* bytes_ = nullptr;
  size_t reserved_ = 0;   // bytes of address space, whole pages
  size_t committed_ = 0;  // bytes of memory from bytes_ on, whole pages
};

}  // namespace RESTClient::compression
