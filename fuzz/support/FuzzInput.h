// Reads a fuzzer's input as a few typed pieces, front to back: choices from
// the first bytes, then the rest as the payload. Reads past the end give
// zeros and empty pieces, so every input is usable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace RESTClient::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  // One byte, as a choice among `count` alternatives (count > 0).
  uint32_t choose(uint32_t count) { return size_ == 0 ? 0 : static_cast<uint32_t>(take()) % count; }

  // A 32-bit value from the next four bytes, little-endian.
  uint32_t u32() {
    uint32_t value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= uint32_t{take()} << shift;
    return value;
  }

  // The next piece: its length is a byte (0-255), then that many bytes.
  std::string_view piece() {
    size_t length = take();
    return bytes(length);
  }

  // Everything not yet read.
  std::string_view rest() { return bytes(size_); }

  bool empty() const { return size_ == 0; }

 private:
  uint8_t take() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }

  std::string_view bytes(size_t length) {
    if (length > size_) length = size_;
    std::string_view view(reinterpret_cast<const char*>(data_), length);
    data_ += length;
    size_ -= length;
    return view;
  }

  const uint8_t* data_;
  size_t size_;
};

}  // namespace RESTClient::fuzz
