// The seam between the gzip decoder and the library that decodes deflate
// data (RFC 1951). ZlibInflater works everywhere; LibdeflateBackend.cpp,
// where libdeflate exists, puts a faster one in front of it. Each build
// links exactly one file that defines CreateInflater: LibdeflateBackend.cpp
// or ZlibBackend.cpp.
//
// What every inflater must do (the decoder relies on it):
// - decode one raw deflate stream that starts at `input`; the stream may end
//   before `inputSize` (the member's trailer and further members follow);
// - append the decoded bytes to `output` and never let it hold more than
//   output.Limit() bytes: a stream that would decode to more answers
//   kCompressionTooLarge as soon as that is certain;
// - take `sizeGuess` (at most output.Limit() - output.Size()) as the
//   probable decoded size, never as a promise;
// - answer 1 with `stream` filled in, or kCompressionTruncated (the input
//   ended inside the stream), kCompressionCorrupt, kCompressionTooLarge or
//   kCompressionOutOfMemory; after a failure the bytes appended are
//   unspecified and the caller discards them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "OutputBuffer.h"

namespace RESTClient::compression {

struct InflatedStream {
  size_t consumed = 0;  // input bytes the stream took, up to its last byte
  uint32_t crc = 0;     // CRC-32 of the bytes appended
};

class Inflater {
 public:
  virtual ~Inflater() = default;
  virtual int32_t Inflate(const uint8_t* input, size_t inputSize, size_t sizeGuess,
                          OutputBuffer& output, InflatedStream& stream) noexcept = 0;
};

// The fastest inflater of this build; null when memory is short.
std::unique_ptr<Inflater> CreateInflater() noexcept;

}  // namespace RESTClient::compression
