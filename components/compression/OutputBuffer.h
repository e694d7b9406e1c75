// The decoded bytes of one Decompress: a block of memory that grows as
// decoding needs it and never beyond a limit, so that what a small input
// expands into stays bounded.
//
// A small block lives on the heap (HeapBlock). Once it outgrows
// kLargestHeapBlock it moves, once, into address space reserved for the
// whole limit where the system offers that (ReservedBlock), and from there
// on grows without moving: on a heap that moves large blocks to grow them,
// the peak stays at the block itself instead of an old and a new block
// together. Where nothing can be reserved, it stays on the heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HeapBlock.h"
#include "ReservedBlock.h"

namespace RESTClient::compression {

class OutputBuffer {
 public:
  // The largest block kept on the heap: beyond it a reservation of the
  // limit pays off, below it the block is cheap to copy and not worth
  // address space of the whole limit (which a 32-bit process has little of).
  static constexpr size_t kLargestHeapBlock = size_t{1} << 20;

  OutputBuffer() noexcept = default;
  ~OutputBuffer() { Release(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Frees the bytes and sets the largest capacity the buffer may take.
  void Reset(size_t limit) noexcept;
  // Frees the bytes; the limit stays.
  void Release() noexcept;

  // Makes the capacity at least Size() + `room`, keeping the bytes held.
  // Grows by at least half the capacity (clamped to the limit) so that many
  // small requests do not copy the bytes again each time. False when memory
  // is short or Size() + `room` is above the limit.
  bool ReserveRoom(size_t room) noexcept;
  // Counts `count` more bytes, written at End(), as held (count <= Room()).
  void Commit(size_t count) noexcept { size_ += count; }
  // Gives unused capacity back when there is much of it.
  void ShrinkToFit() noexcept;

  // Never null, also when nothing is held.
  const uint8_t* Data() const noexcept;
  uint8_t* End() noexcept { return bytes_ + size_; }
  size_t Size() const noexcept { return size_; }
  size_t Room() const noexcept { return capacity_ - size_; }
  size_t Capacity() const noexcept { return capacity_; }
  size_t Limit() const noexcept { return limit_; }

 private:
  bool Resize(size_t capacity) noexcept;
  // The block on the heap, resized to `capacity`; from the reservation when
  // it is there (copying the bytes, then giving the reservation back).
  bool ResizeOnHeap(size_t capacity) noexcept;
  // The block in a reservation of the limit, `capacity` bytes committed;
  // from the heap when it is there (copying the bytes, then freeing it).
  bool ResizeReserved(size_t capacity) noexcept;

  HeapBlock heap_;
  ReservedBlock reserved_;
  uint8_t* bytes_ = nullptr;  // the block of heap_ or reserved_, whichever holds it
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t limit_ = 0;
};

}  // namespace RESTClient::compression
