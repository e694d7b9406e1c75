// The compression component (tqcompression190) as the module calls it:
// factory CreateExtractor, one extractor per client, made on first need.
//
// ABI: slot numbers are fixed. Reserved slots keep the named operations in
// place; they answer -1 and must never be removed.
#pragma once

#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

// The value of Decompress's last argument that selects gzip (RFC 1952).
inline constexpr int32_t kExtractorGzip = 3;

class IExtractor {
 public:
  // 1 on success, with the decoded bytes in `*output` and their count in
  // `*outputLength`; the output belongs to the extractor until FreeOutput.
  /* 0 */ virtual int32_t Decompress(const uint8_t* input, uint32_t inputLength,
                                     const uint8_t** output, uint32_t* outputLength,
                                     int32_t method) noexcept = 0;
  // Largest decoded body accepted, in bytes (0 is refused); 1 on success.
  /* 1 */ virtual int32_t SetOutputLimit(uint32_t bytes) noexcept = 0;
  /* 2 */ virtual int32_t Reserved2() noexcept = 0;
  /* 3 */ virtual int32_t Reserved3() noexcept = 0;
  /* 4 */ virtual int32_t Reserved4() noexcept = 0;
  /* 5 */ virtual int32_t Reserved5() noexcept = 0;
  /* 6 */ virtual int32_t Reserved6() noexcept = 0;
  /* 7 */ virtual int32_t Reserved7() noexcept = 0;
  /* 8 */ virtual int32_t Reserved8() noexcept = 0;
  /* 9 */ virtual int32_t Reserved9() noexcept = 0;
  // Frees the output of the last Decompress.
  /* 10 */ virtual void FreeOutput() noexcept = 0;
  /* 11 */ virtual int32_t Reserved11() noexcept = 0;
  /* 12 */ virtual void ReleaseExtractor() noexcept = 0;

 protected:
  ~IExtractor() = default;
};

extern "C" {
using CreateExtractorFunction = IExtractor*(RESTCLIENT_CALL*)();
}

}  // namespace RESTClient
