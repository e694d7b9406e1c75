// The body bytes of a response, in one block that grows up to a limit and
// never beyond it: the block is sized from an announced length when there
// is one, else it doubles, but never past the limit. A body near the limit
// takes about the limit in memory, not twice that: a small block grows
// through realloc, which glibc does without copying large blocks (it remaps
// them); one that outgrows kLargestHeapBlock moves, once, into address
// space reserved for its bound where the system offers that (the
// compression component's ReservedBlock: Windows, whose heap copies a large
// block on every growth), and from there grows without moving.
#pragma once

#include <cstddef>
#include <cstdint>

#include "compression/ReservedBlock.h"

namespace RESTClient::transport {

class ResponseBody {
 public:
  static constexpr size_t kLargestHeapBlock = size_t{1} << 20;

  enum class Append {
    kDone,
    kOverLimit,    // nothing appended: the body would pass the limit
    kOutOfMemory,  // nothing appended
  };

  ResponseBody() noexcept = default;
  ~ResponseBody();
  ResponseBody(const ResponseBody&) = delete;
  ResponseBody& operator=(const ResponseBody&) = delete;

  const uint8_t* data() const noexcept { return data_; }
  size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  size_t capacity() const noexcept { return capacity_; }

  // No bytes; a large block is given back, a small one kept for the next
  // response.
  void clear() noexcept;

  // Room for `bytes` in all; false when out of memory (nothing changed).
  bool Reserve(size_t bytes) noexcept;

  // Appends `count` bytes unless the body would then be larger than `limit`.
  Append Add(const uint8_t* bytes, size_t count, size_t limit) noexcept;

 private:
  // `bound`: the most the block may ever need (the limit, or the announced
  // length).
  bool Resize(size_t capacity, size_t bound) noexcept;
  bool ResizeOnHeap(size_t capacity) noexcept;
  void Release() noexcept;

  compression::ReservedBlock reserved_;  // holds data_ when Held()
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace RESTClient::transport
