#include "GzipDecoder.h"

#include <algorithm>

#include "CompressionFailure.h"
#include "GzipHeader.h"

namespace RESTClient::compression {

namespace {

constexpr size_t kTrailerSize = 8;  // CRC-32, ISIZE
// A deflate stream decodes to at most 1032 times its size (a 258-byte match
// in two bits).
constexpr uint64_t kMostExpansion = 1032;
constexpr uint64_t kSmallestGuess = uint64_t{64} * 1024;

// The size the next member probably decodes to. The ISIZE at the end of the
// input is exact for a single member that fits the limit, but it belongs to
// the last member only, counts modulo 2^32, and whoever made the input chose
// it: it is believed only when deflate could expand the input left that far
// and the room left holds it. Otherwise a typical ratio is assumed.
size_t GuessDecodedSize(uint32_t lastSize, size_t inputLeft, size_t room) noexcept {
  const uint64_t believable = std::min<uint64_t>(room, kMostExpansion * inputLeft);
  if (lastSize <= believable) return lastSize;
  return static_cast<size_t>(
      std::min<uint64_t>(room, std::max<uint64_t>(uint64_t{inputLeft} * 4, kSmallestGuess)));
}

// Whether the `size` bytes at `data` are all zero: the padding that may
// follow the last member (as tar and block devices leave it), which gzip
// readers skip.
bool OnlyZeros(const uint8_t* data, size_t size) noexcept {
  return std::all_of(data, data + size, [](uint8_t byte) { return byte == 0; });
}

}  // namespace

int32_t DecodeGzip(const uint8_t* input, size_t length, Inflater& inflater,
                   OutputBuffer& output) noexcept {
  if (length == 0) return kCompressionNotGzip;
  const uint32_t lastSize = length >= 4 ? LoadLittleEndian32(input + length - 4) : 0;
  size_t at = 0;
  for (bool first = true;; first = false) {
    size_t headerSize = 0;
    const int32_t header = ReadGzipHeader(input + at, length - at, headerSize);
    if (header == kCompressionNotGzip && !first) return kCompressionTrailingData;
    if (header != 1) return header;
    at += headerSize;

    const size_t memberStart = output.Size();
    const size_t left = length - at;
    InflatedStream stream;
    const int32_t inflated = inflater.Inflate(
        input + at, left, GuessDecodedSize(lastSize, left, output.Limit() - memberStart), output,
        stream);
    if (inflated != 1) return inflated;
    // libdeflate may read a stream cut short as complete when the missing
    // bits would be zeros; it then claims more input than there is.
    if (stream.consumed > left || left - stream.consumed < kTrailerSize) {
      return kCompressionTruncated;
    }
    at += stream.consumed;

    if (LoadLittleEndian32(input + at) != stream.crc) return kCompressionChecksumMismatch;
    const auto decodedSize = static_cast<uint32_t>(output.Size() - memberStart);  // modulo 2^32
    if (LoadLittleEndian32(input + at + 4) != decodedSize) return kCompressionLengthMismatch;
    at += kTrailerSize;
    // Zeros are padding only up to the end; before anything else they are
    // no member, and the next header read refuses them.
    if (OnlyZeros(input + at, length - at)) return 1;
  }
}

}  // namespace RESTClient::compression
