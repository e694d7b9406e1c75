// The output of the extractor's last Decompress: the extractor's until
// FreeOutput, which this owner calls when the bytes are replaced or go.
#pragma once

#include <cstdint>

#include "module/components/IExtractor.h"

namespace RESTClient {

class DecompressedBytes {
 public:
  DecompressedBytes() noexcept = default;
  DecompressedBytes(const DecompressedBytes&) = delete;
  DecompressedBytes& operator=(const DecompressedBytes&) = delete;
  ~DecompressedBytes() { Free(); }

  // Frees the held output, if any.
  void Free() noexcept {
    if (extractor_ != nullptr && data_ != nullptr) extractor_->FreeOutput();
    data_ = nullptr;
    length_ = 0;
  }
  // Decompresses with `extractor` into this owner (which must hold
  // nothing); the result of Decompress.
  int32_t Decompress(IExtractor& extractor, const uint8_t* bytes, uint32_t length,
                     int32_t method) noexcept {
    extractor_ = &extractor;
    return extractor.Decompress(bytes, length, &data_, &length_, method);
  }

  const uint8_t* data() const noexcept { return data_; }
  uint32_t length() const noexcept { return length_; }

 private:
  IExtractor* extractor_ = nullptr;
  const uint8_t* data_ = nullptr;
  uint32_t length_ = 0;
};

}  // namespace RESTClient
