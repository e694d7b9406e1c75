// The portable inflater: zlib's inflate, streaming straight into the
// output buffer, which grows as the stream needs.
#pragma once

#include <zlib.h>

#include "Inflater.h"

namespace RESTClient::compression {

class ZlibInflater final : public Inflater {
 public:
  ZlibInflater() noexcept = default;
  ~ZlibInflater() override;
  ZlibInflater(const ZlibInflater&) = delete;
  ZlibInflater& operator=(const ZlibInflater&) = delete;

  int32_t Inflate(const uint8_t* input, size_t inputSize, size_t sizeGuess, OutputBuffer& output,
                  InflatedStream& stream) noexcept override;

 private:
  // inflateInit2 on first use, inflateReset afterwards.
  bool Start() noexcept;
  // The result of an inflate call that did not end the stream; 0 to go on.
  int32_t Classify(int result) const noexcept;
  // Appends one byte, growing the buffer; the result as for Inflate.
  int32_t Append(uint8_t byte, OutputBuffer& output) noexcept;

  z_stream zlib_{};
  bool started_ = false;
};

}  // namespace RESTClient::compression
