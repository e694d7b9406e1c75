#include "OutputBuffer.h"

#include <cstdlib>

#include "MemoryAdvice.h"

namespace RESTClient::compression {

namespace {

// Unused capacity worth handing back after decoding.
constexpr size_t kShrinkSlack = size_t{64} * 1024;

}  // namespace

void OutputBuffer::Reset(size_t limit) noexcept {
  Release();
  limit_ = limit;
}

void OutputBuffer::Release() noexcept {
  std::free(bytes_);
  bytes_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

bool OutputBuffer::ReserveRoom(size_t room) noexcept {
  if (room > limit_ || size_ > limit_ - room) return false;
  const size_t needed = size_ + room;
  if (needed <= capacity_) return true;
  size_t grown = capacity_ + capacity_ / 2;
  if (grown < capacity_ || grown > limit_) grown = limit_;
  return Resize(needed > grown ? needed : grown);
}

void OutputBuffer::ShrinkToFit() noexcept {
  if (capacity_ - size_ >= kShrinkSlack) Resize(size_);
}

const uint8_t* OutputBuffer::Data() const noexcept {
  static const uint8_t kNoBytes[1] = {0};
  return bytes_ == nullptr ? kNoBytes : bytes_;
}

bool OutputBuffer::Resize(size_t capacity) noexcept {
  if (capacity == 0) {
    Release();
    return true;
  }
  void* moved = nullptr;
  if (size_ == 0) {
    // Nothing to keep: free first, so that old and new block never coexist.
    std::free(bytes_);
    bytes_ = nullptr;
    capacity_ = 0;
    moved = std::malloc(capacity);
  } else {
    moved = std::realloc(bytes_, capacity);
  }
  if (moved == nullptr) return false;
  bytes_ = static_cast<uint8_t*>(moved);
  capacity_ = capacity;
  AdviseLargeBlock(bytes_, capacity_);
  return true;
}

}  // namespace RESTClient::compression
