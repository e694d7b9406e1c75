// The body bytes of a response, in one block that grows up to a limit and
// never beyond it: the block is sized from an announced length when there
// is one, else it doubles, but never past the limit. Growing goes through
// realloc, which the C library can do without copying large blocks (glibc
// remaps them), so that a body near the limit takes about the limit in
// memory, not twice that.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::transport {

class ResponseBody {
 public:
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
  bool Resize(size_t capacity) noexcept;

  uint8_t* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace RESTClient::transport
