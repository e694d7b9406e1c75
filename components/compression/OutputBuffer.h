// The decoded bytes of one Decompress: a block of memory that grows as
// decoding needs it and never beyond a limit, so that what a small input
// expands into stays bounded.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

class OutputBuffer {
 public:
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

  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t limit_ = 0;
};

}  // namespace RESTClient::compression
