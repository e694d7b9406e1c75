// The extractor object of tqcompression190: one per CreateExtractor, with
// the output of its last Decompress and its output limit. Behaviour and
// failure values are described in README.md beside this file; the values
// themselves are in CompressionFailure.h.
//
// Deflate decoding is behind Inflater (libdeflate with zlib, or zlib alone);
// the gzip framing is read by DecodeGzip.
#pragma once

#include <memory>

#include "Inflater.h"
#include "OutputBuffer.h"
#include "module/components/IExtractor.h"

namespace RESTClient {

class CExtractor final : public IExtractor {
 public:
  // Null when memory is short.
  static CExtractor* Create() noexcept;

  int32_t Decompress(const uint8_t* input, uint32_t inputLength, const uint8_t** output,
                     uint32_t* outputLength, int32_t method) noexcept override;
  int32_t SetOutputLimit(uint32_t bytes) noexcept override;
  int32_t Reserved2() noexcept override { return -1; }
  int32_t Reserved3() noexcept override { return -1; }
  int32_t Reserved4() noexcept override { return -1; }
  int32_t Reserved5() noexcept override { return -1; }
  int32_t Reserved6() noexcept override { return -1; }
  int32_t Reserved7() noexcept override { return -1; }
  int32_t Reserved8() noexcept override { return -1; }
  int32_t Reserved9() noexcept override { return -1; }
  void FreeOutput() noexcept override;
  int32_t Reserved11() noexcept override { return -1; }
  void ReleaseExtractor() noexcept override;

 private:
  explicit CExtractor(std::unique_ptr<compression::Inflater> inflater) noexcept;
  ~CExtractor() = default;  // only through ReleaseExtractor
  CExtractor(const CExtractor&) = delete;
  CExtractor& operator=(const CExtractor&) = delete;

  std::unique_ptr<compression::Inflater> inflater_;
  compression::OutputBuffer output_;
  uint32_t outputLimit_;
};

}  // namespace RESTClient
