// The inflater of builds with libdeflate, the only file that includes it.
// libdeflate decodes a whole stream into a buffer of known size, much faster
// than zlib; the decoder's guess sizes that buffer, and a stream that
// outgrows it is decoded again into a larger one. libdeflate accepts a few
// streams that zlib refuses, so a stream it decodes counts only when
// ZlibWouldAccept vouches for it too. Streams either refuses go to zlib,
// which tells truncated data from corrupt data and has the last word: this
// build accepts exactly what the zlib-only build accepts.
#include <libdeflate.h>

#include <algorithm>
#include <new>

#include "CompressionFailure.h"
#include "DeflateCheck.h"
#include "ZlibInflater.h"

namespace RESTClient::compression {

namespace {

constexpr uint64_t kSmallestRetry = uint64_t{64} * 1024;

// The buffer to try after `tried` bytes were too few: four times as much,
// so that the work repeated stays below what the last attempt does.
size_t NextAttempt(size_t tried, size_t inputSize, size_t room) noexcept {
  const uint64_t next = std::max({uint64_t{tried} * 4, uint64_t{inputSize} * 4, kSmallestRetry});
  return static_cast<size_t>(std::min<uint64_t>(next, room));
}

class LibdeflateInflater final : public Inflater {
 public:
  explicit LibdeflateInflater(libdeflate_decompressor* decompressor) noexcept
      : decompressor_(decompressor) {}
  ~LibdeflateInflater() override { libdeflate_free_decompressor(decompressor_); }
  LibdeflateInflater(const LibdeflateInflater&) = delete;
  LibdeflateInflater& operator=(const LibdeflateInflater&) = delete;

  int32_t Inflate(const uint8_t* input, size_t inputSize, size_t sizeGuess, OutputBuffer& output,
                  InflatedStream& stream) noexcept override {
    const size_t room = output.Limit() - output.Size();
    size_t attempt = std::min(sizeGuess, room);
    for (;;) {
      if (!output.ReserveRoom(attempt)) return kCompressionOutOfMemory;
      size_t consumed = 0;
      size_t produced = 0;
      const libdeflate_result result = libdeflate_deflate_decompress_ex(
          decompressor_, input, inputSize, output.End(), attempt, &consumed, &produced);
      if (result == LIBDEFLATE_SUCCESS) {
        CheckedStream checked;
        if (!ZlibWouldAccept(input, inputSize, checked) || checked.consumed != consumed ||
            checked.decoded != produced) {
          break;
        }
        stream.consumed = consumed;
        stream.crc = libdeflate_crc32(0, output.End(), produced);
        output.Commit(produced);
        return 1;
      }
      // Past the limit zlib decides too: it may find the stream corrupt
      // before the limit, where libdeflate read a meaning into it.
      if (result != LIBDEFLATE_INSUFFICIENT_SPACE || attempt >= room) break;
      attempt = NextAttempt(attempt, inputSize, room);
    }
    return referee_.Inflate(input, inputSize, sizeGuess, output, stream);
  }

 private:
  libdeflate_decompressor* decompressor_;
  ZlibInflater referee_;
};

}  // namespace

std::unique_ptr<Inflater> CreateInflater() noexcept {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  if (decompressor == nullptr) return nullptr;
  auto* inflater = new (std::nothrow) LibdeflateInflater(decompressor);
  if (inflater == nullptr) libdeflate_free_decompressor(decompressor);
  return std::unique_ptr<Inflater>(inflater);
}

}  // namespace RESTClient::compression
