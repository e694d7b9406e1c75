// The header of a gzip member (RFC 1952, 2.3): magic, method, flags and the
// optional fields FEXTRA, FNAME, FCOMMENT and FHCRC.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

// Reads the header of the member that begins at `data`. 1 with the header's
// length in `headerSize`; kCompressionNotGzip when the bytes there are not
// the magic 1F 8B, kCompressionTruncated when the header does not end
// within `size` bytes, kCompressionCorrupt for a method other than deflate,
// reserved flags or a header CRC that does not match.
int32_t ReadGzipHeader(const uint8_t* data, size_t size, size_t& headerSize) noexcept;

// The little-endian 32-bit value at `data` (the trailer's CRC-32 and ISIZE).
inline uint32_t LoadLittleEndian32(const uint8_t* data) noexcept {
  return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 |
         uint32_t{data[3]} << 24;
}

}  // namespace RESTClient::compression
