#include "OutputBuffer.h"

#include <cstring>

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
  heap_.Release();
  reserved_.Release();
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
  // Callers never cut held bytes: capacity >= size_.
  if (capacity == 0) {
    Release();
    return true;
  }
  // A heap block tries the reservation when it first outgrows the heap; one
  // that grows on past it was refused one, and a reserved block stays.
  if (capacity > kLargestHeapBlock && (reserved_.Held() || capacity_ <= kLargestHeapBlock)) {
    if (ResizeReserved(capacity)) return true;
    if (reserved_.Held()) return false;  // memory is short, not address space
  }
  return ResizeOnHeap(capacity);
}

bool OutputBuffer::ResizeOnHeap(size_t capacity) noexcept {
  if (reserved_.Held()) {
    // A small body left in a large reservation: copied out, so that it
    // holds no more address space than it needs.
    if (!heap_.Resize(capacity, 0)) return false;
    std::memcpy(heap_.Bytes(), bytes_, size_);
    reserved_.Release();
  } else if (!heap_.Resize(capacity, size_)) {
    bytes_ = heap_.Bytes();  // gone when there was nothing to keep
    if (bytes_ == nullptr) capacity_ = 0;
    return false;
  }
  bytes_ = heap_.Bytes();
  capacity_ = capacity;
  return true;
}

bool OutputBuffer::ResizeReserved(size_t capacity) noexcept {
  const bool fromHeap = !reserved_.Held();
  if (fromHeap && !reserved_.Reserve(limit_)) return false;
  if (!reserved_.Commit(capacity)) {
    if (fromHeap) reserved_.Release();
    return false;
  }
  if (fromHeap) {
    if (size_ > 0) std::memcpy(reserved_.Bytes(), heap_.Bytes(), size_);
    heap_.Release();
  }
  bytes_ = reserved_.Bytes();
  capacity_ = capacity;
  return true;
}

}  // namespace RESTClient::compression
