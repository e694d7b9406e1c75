// The body of the last response as the client hands it out: the extractor
// that undoes a gzip coding (made on first need) with its output, the gzip
// output limit, and the text decoded from the body (responseText).
#pragma once

#include <cstdint>

#include "module/HostMemory.h"
#include "module/components/ComponentHandles.h"
#include "module/request/DecompressedBytes.h"

namespace RESTClient {

class ResponseBody {
 public:
  // SetTransportOptionA with a value of the gzip output limit's range.
  int32_t SetGzipOutputLimit(int32_t mebibytes) noexcept;

  // The bytes of the last response as received: the raw ones, or the
  // decompressed ones of a gzip-coded body, held until the next undoing.
  // The transport's failure, -7 when decompression fails, -16 or -17 when
  // the body decodes to more than a limit allows.
  int32_t Read(IHttpClient& transport, const uint8_t*& bytes, uint32_t& length);
  // The bytes to use for a body as received (see Read).
  int32_t UndoContentEncoding(IHttpClient& transport, const uint8_t*& bytes, uint32_t& length);
  void FreeDecompressed() noexcept { decompressed_.Free(); }

  // Releases the text and writes null to `out` when it is given.
  void ReleaseText(const char16_t** out) noexcept;
  // The text of `bytes` in `charset` (detected when empty), handed to `out`;
  // DecodeResponseBody's result. Without `out` no text is kept, and the
  // body in UTF-8 or detected is only checked (CheckResponseBody).
  int32_t DecodeText(const HostString& charset, const uint8_t* bytes, uint32_t length,
                     const char16_t** out) noexcept;
  // GetResponseTextAs and GetResponseText: the last response's text in
  // `*encoding`, or detected when `encoding` is null.
  int32_t DecodeLast(IHttpClient& transport, const char16_t** out, const int32_t* encoding);

 private:
  bool LoadExtractor() noexcept;
  int32_t Decompress(const uint8_t* bytes, uint32_t length, const HostString& coding) noexcept;

  HostBlock<char16_t> text_;
  ExtractorHandle extractor_;
  // After the extractor, so that the held output is freed before it goes.
  DecompressedBytes decompressed_;
  // The largest gzip output the extractor may make, in bytes; 0 leaves the
  // extractor's own (GzipOutputLimit.h).
  uint32_t gzipOutputLimit_ = 0;
};

}  // namespace RESTClient
