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
  std::free(data_);
}

void ResponseBody::clear() noexcept {
  size_ = 0;
  if (capacity_ > kKeptCapacity) {
    std::free(data_);
    data_ = nullptr;
    capacity_ = 0;
  }
}

bool ResponseBody::Resize(size_t capacity) noexcept {
  void* grown = std::realloc(data_, capacity);
  if (grown == nullptr) return false;
  data_ = static_cast<uint8_t*>(grown);
  capacity_ = capacity;
  return true;
}

bool ResponseBody::Reserve(size_t bytes) noexcept {
  return bytes <= capacity_ || Resize(bytes);
}

ResponseBody::Append ResponseBody::Add(const uint8_t* bytes, size_t count, size_t limit) noexcept {
  if (count == 0) return Append::kDone;
  if (size_ > limit || count > limit - size_) return Append::kOverLimit;
  const size_t needed = size_ + count;
  if (needed > capacity_) {
    // Doubling, but never past the limit: the last step ends at the limit.
    const size_t doubled = capacity_ > limit / 2 ? limit : std::max(capacity_ * 2, kFirstCapacity);
    if (!Resize(std::max(needed, std::min(doubled, limit)))) return Append::kOutOfMemory;
  }
  std::memcpy(data_ + size_, bytes, count);
  size_ = needed;
  return Append::kDone;
}

}  // namespace RESTClient::transport
