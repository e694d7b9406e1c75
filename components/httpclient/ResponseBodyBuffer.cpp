/*
 * Add and Reserve ask Resize for room, which picks between the heap and the reserved block.
 * Whether reserved_ is held tells who owns data_, so the two must change together. A failed growth
 * leaves the bytes and the size as they were.
 */
#include "ResponseBodyBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace RESTClient::transport {

namespace {

// The first block, and the largest one kept from one response to the next.
constexpr size_t kFirstCapacity = size_t{16} * 1024;
constexpr size_t kKeptCapacity = size_t{64} * 1024;

}  // namespace

ResponseBody::~ResponseBody() {
  Release();
}

void ResponseBody::Release() noexcept {
  // A held reservation contains data_, which then never came from malloc and must not reach free.
  if (reserved_.Held()) {
    reserved_.Release();
  } else {
    std::free(data_);
  }
  data_ = nullptr;
  capacity_ = 0;
}

void ResponseBody::clear() noexcept {
  size_ = 0;
  if (capacity_ > kKeptCapacity) Release();
}

bool ResponseBody::ResizeOnHeap(size_t capacity) noexcept {
  if (reserved_.Held()) {
    // Past the bound it was reserved for: copied out to the heap.
    auto* moved = static_cast<uint8_t*>(std::malloc(capacity));
    if (moved == nullptr) return false;
    std::memcpy(moved, data_, size_);
    reserved_.Release();
    data_ = moved;
  } else {
    void* grown = std::realloc(data_, capacity);
    // On failure realloc leaves the old block valid, so data_ is replaced only after this test.
    if (grown == nullptr) return false;
    data_ = static_cast<uint8_t*>(grown);
  }
  capacity_ = capacity;
  return true;
}

bool ResponseBody::Resize(size_t capacity, size_t bound) noexcept {
  if (reserved_.Held()) {
    if (reserved_.Commit(capacity)) {
      capacity_ = capacity;
      return true;
    }
  } else if (capacity > kLargestHeapBlock && reserved_.Reserve(bound)) {
    if (reserved_.Commit(capacity)) {
      // With nothing stored data_ may still be null, which memcpy must not be given even for zero
      // bytes.
      if (size_ > 0) std::memcpy(reserved_.Bytes(), data_, size_);
      std::free(data_);
      data_ = reserved_.Bytes();
      capacity_ = capacity;
      return true;
    }
    // Must come before ResizeOnHeap, which would otherwise take data_ for part of the reservation.
    reserved_.Release();
  }
  return ResizeOnHeap(capacity);
}

bool ResponseBody::Reserve(size_t bytes) noexcept {
  return bytes <= capacity_ || Resize(bytes, bytes);
}

ResponseBody::Append ResponseBody::Add(const uint8_t* bytes, size_t count, size_t limit) noexcept {
  if (count == 0) return Append::kDone;
  // Testing size_ first keeps the subtraction from wrapping.
  if (size_ > limit || count > limit - size_) return Append::kOverLimit;
  const size_t needed = size_ + count;
  if (needed > capacity_) {
    // Doubling, but never past the limit: the last step ends at the limit.
    const size_t doubled = capacity_ > limit / 2 ? limit : std::max(capacity_ * 2, kFirstCapacity);
    // With a limit of 100 KiB, small additions grow the block to 16, 32, 64 and then 100 KiB. The
    // inner minimum matters for limits below 16 KiB.
    if (!Resize(std::max(needed, std::min(doubled, limit)), limit)) return Append::kOutOfMemory;
  }
  std::memcpy(data_ + size_, bytes, count);
  size_ = needed;
  return Append::kDone;
}

}  // namespace RESTClient::transport
