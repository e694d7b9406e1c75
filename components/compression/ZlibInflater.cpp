#include "ZlibInflater.h"

#include <algorithm>
#include <climits>

#include "CompressionFailure.h"

namespace RESTClient::compression {

namespace {

// The least the buffer grows by when a stream outruns the guess.
constexpr size_t kMinimumGrowth = size_t{64} * 1024;
// zlib counts bytes in uInt.
constexpr size_t kLargestChunk = UINT_MAX;

}  // namespace

ZlibInflater::~ZlibInflater() {
  if (started_) inflateEnd(&zlib_);
}

bool ZlibInflater::Start() noexcept {
  if (started_) return inflateReset(&zlib_) == Z_OK;
  zlib_ = z_stream{};
  // Raw deflate: the decoder reads the gzip framing itself.
  if (inflateInit2(&zlib_, -MAX_WBITS) != Z_OK) return false;
  started_ = true;
  return true;
}

int32_t ZlibInflater::Classify(int result) const noexcept {
  switch (result) {
    case Z_OK:
      return 0;
    case Z_BUF_ERROR:
      // With room for output, zlib stalls only when the input has run out.
      return zlib_.avail_in == 0 ? kCompressionTruncated : kCompressionFailed;
    case Z_MEM_ERROR:
      return kCompressionOutOfMemory;
    default:  // Z_DATA_ERROR, and Z_NEED_DICT, which raw deflate cannot ask for
      return kCompressionCorrupt;
  }
}

int32_t ZlibInflater::Append(uint8_t byte, OutputBuffer& output) noexcept {
  const size_t left = output.Limit() - output.Size();
  if (left == 0) return kCompressionTooLarge;
  if (!output.ReserveRoom(std::min(left, std::max(output.Size(), kMinimumGrowth)))) {
    return kCompressionOutOfMemory;
  }
  *output.End() = byte;
  output.Commit(1);
  return 1;
}

int32_t ZlibInflater::Inflate(const uint8_t* input, size_t inputSize, size_t sizeGuess,
                              OutputBuffer& output, InflatedStream& stream) noexcept {
  if (inputSize > kLargestChunk) return kCompressionFailed;  // inputs come with uint32_t counts
  if (!Start()) return kCompressionOutOfMemory;
  if (!output.ReserveRoom(sizeGuess)) return kCompressionOutOfMemory;
  zlib_.next_in = const_cast<Bytef*>(input);  // zlib never writes through next_in
  zlib_.avail_in = static_cast<uInt>(inputSize);
  uLong crc = crc32(0L, Z_NULL, 0);
  for (;;) {
    int result = Z_OK;
    if (output.Room() > 0) {
      uint8_t* const at = output.End();
      const size_t chunk = std::min(output.Room(), kLargestChunk);
      zlib_.next_out = at;
      zlib_.avail_out = static_cast<uInt>(chunk);
      result = inflate(&zlib_, Z_NO_FLUSH);
      const size_t produced = chunk - zlib_.avail_out;
      crc = crc32(crc, at, static_cast<uInt>(produced));
      output.Commit(produced);
    } else {
      // The buffer is full: one spare byte tells whether the stream goes on
      // before the buffer grows, or the limit is found passed.
      uint8_t spare = 0;
      zlib_.next_out = &spare;
      zlib_.avail_out = 1;
      result = inflate(&zlib_, Z_NO_FLUSH);
      if (zlib_.avail_out == 0) {
        const int32_t appended = Append(spare, output);
        if (appended != 1) return appended;
        crc = crc32(crc, &spare, 1);
      }
    }
    if (result == Z_STREAM_END) {
      stream.consumed = inputSize - zlib_.avail_in;
      stream.crc = static_cast<uint32_t>(crc);
      return 1;
    }
    const int32_t failure = Classify(result);
    if (failure != 0) return failure;
  }
}

}  // namespace RESTClient::compression
