/*
 * Walks the header with one offset, `at`, which each optional field present moves forward in the
 * order extra, name, comment, CRC. A field must fit in the bytes left before `at` passes it, so
 * `at` never exceeds `size` and `size - at` cannot wrap.
 */
#include "GzipHeader.h"

#include <zlib.h>

#include <cstring>

#include "CompressionFailure.h"

namespace RESTClient::compression {

namespace {

constexpr uint8_t kMagic1 = 0x1F;
constexpr uint8_t kMagic2 = 0x8B;
constexpr uint8_t kMethodDeflate = 8;
constexpr size_t kFixedSize = 10;  // ID1 ID2 CM FLG MTIME(4) XFL OS

constexpr uint8_t kFlagHeaderCrc = 0x02;
constexpr uint8_t kFlagExtra = 0x04;
constexpr uint8_t kFlagName = 0x08;
constexpr uint8_t kFlagComment = 0x10;
constexpr uint8_t kFlagsReserved = 0xE0;

// Moves `at` past a zero-terminated field; false when it has no end.
bool SkipZeroTerminated(const uint8_t* data, size_t size, size_t& at) noexcept {
  // With no bytes left the search length is 0 and finds nothing, so a field cut off at the end of
  // the input fails here.
  const void* zero = std::memchr(data + at, 0, size - at);
  if (zero == nullptr) return false;
  at = static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) + 1;
  return true;
}

}  // namespace

int32_t ReadGzipHeader(const uint8_t* data, size_t size, size_t& headerSize) noexcept {
  // A lone 1F passes, since the second byte is tested only when present; it then counts as
  // truncated, not as another format.
  if (size == 0 || data[0] != kMagic1 || (size > 1 && data[1] != kMagic2)) {
    return kCompressionNotGzip;
  }
  if (size < kFixedSize) return kCompressionTruncated;
  const uint8_t flags = data[3];
  if (data[2] != kMethodDeflate || (flags & kFlagsReserved) != 0) return kCompressionCorrupt;
  size_t at = kFixedSize;
  if ((flags & kFlagExtra) != 0) {
    if (size - at < 2) return kCompressionTruncated;
    // Low byte first: 05 01 means 261 bytes, not counting these two.
    const size_t extraSize = size_t{data[at]} | size_t{data[at + 1]} << 8;
    at += 2;
    if (size - at < extraSize) return kCompressionTruncated;
    at += extraSize;
  }
  if ((flags & kFlagName) != 0 && !SkipZeroTerminated(data, size, at)) {
    return kCompressionTruncated;
  }
  if ((flags & kFlagComment) != 0 && !SkipZeroTerminated(data, size, at)) {
    return kCompressionTruncated;
  }
  if ((flags & kFlagHeaderCrc) != 0) {
    if (size - at < 2) return kCompressionTruncated;
    // The low 16 bits of the CRC-32 of the header bytes before it.
    const auto expected = static_cast<uint16_t>(crc32(0L, data, static_cast<uInt>(at)));
    const auto stored = static_cast<uint16_t>(data[at] | data[at + 1] << 8);
    if (stored != expected) return kCompressionCorrupt;
    at += 2;
  }
  // Set only on success; the failure returns leave the caller's value alone.
  headerSize = at;
  return 1;
}

}  // namespace RESTClient::compression
