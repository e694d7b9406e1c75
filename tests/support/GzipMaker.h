// Gzip inputs made in the test itself with zlib (deflateInit2 with window
// bits 16 + 15 writes the gzip framing), and payloads to put in them.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace RESTClient::test {

struct GzipOptions {
  int level = 6;
  int strategy = Z_DEFAULT_STRATEGY;
  // Optional header fields; each empty one is left out.
  std::string name;        // FNAME
  std::string comment;     // FCOMMENT
  std::string extra;       // FEXTRA
  bool headerCrc = false;  // FHCRC
};

// One gzip member holding `payload`.
std::string Gzip(std::string_view payload, const GzipOptions& options = {});
// One gzip member holding `count` zero bytes, made without holding them all.
std::string GzipOfZeros(size_t count);
// `payload` in zlib's framing (RFC 1950), which is not gzip.
std::string ZlibFramed(std::string_view payload);

// `count` bytes that do not compress (deflate stores them), from `seed`.
std::string NoiseBytes(size_t count, uint64_t seed);
// `count` bytes of varied text that compresses well.
std::string TextBytes(size_t count);

// `bytes` with the byte at `at` replaced by `value`.
std::string WithByte(std::string bytes, size_t at, uint8_t value);
// `bytes` with the little-endian 32-bit value at `at` replaced.
std::string WithLittleEndian32(std::string bytes, size_t at, uint32_t value);
// The little-endian 32-bit value at `at`.
uint32_t LittleEndian32At(std::string_view bytes, size_t at);

// The bytes of a fixed array as a string.
template <size_t N>
std::string BytesOf(const uint8_t (&bytes)[N]) {
  return std::string(reinterpret_cast<const char*>(bytes), N);
}

}  // namespace RESTClient::test
