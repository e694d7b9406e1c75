/*
 * Builds compressed inputs and payloads for tests, and patches or reads single fields in them. The
 * gzip makers share one path: StartGzip sets up the stream, Deflate runs input through it, and a
 * last call with Z_FINISH must come before deflateEnd, or the trailer would be missing.
 */
#include "GzipMaker.h"

#include <stdexcept>

namespace RESTClient::test {

namespace {

// Runs deflate over `input` with `flush`, appending what it writes.
void Deflate(z_stream& zlib, std::string_view input, int flush, std::string& out) {
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  zlib.avail_in = static_cast<uInt>(input.size());
  char chunk[16384];
  int result = Z_OK;
  // A full chunk may mean that more output is waiting, so the loop goes on until deflate leaves
  // room. With Z_FINISH it also goes on until the stream's end is reported.
  do {
    zlib.next_out = reinterpret_cast<Bytef*>(chunk);
    zlib.avail_out = sizeof chunk;
    result = deflate(&zlib, flush);
    if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    out.append(chunk, sizeof chunk - zlib.avail_out);
  } while (zlib.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void StartGzip(z_stream& zlib, int level, int strategy) {
  zlib = z_stream{};
  if (deflateInit2(&zlib, level, Z_DEFLATED, 16 + MAX_WBITS, 8, strategy) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
}

Bytef* FieldOrNull(const std::string& field) {
  // zlib leaves out a field whose pointer is null. The pointer refers into the caller's string,
  // which must live until the header is written.
  return field.empty() ? Z_NULL : reinterpret_cast<Bytef*>(const_cast<char*>(field.c_str()));
}

}  // namespace

std::string Gzip(std::string_view payload, const GzipOptions& options) {
  z_stream zlib;
  StartGzip(zlib, options.level, options.strategy);
  gz_header header{};
  header.os = 3;  // Unix, as gzip writes
  header.name = FieldOrNull(options.name);
  header.comment = FieldOrNull(options.comment);
  header.extra = FieldOrNull(options.extra);
  header.extra_len = static_cast<uInt>(options.extra.size());
  header.hcrc = options.headerCrc ? 1 : 0;
  if (deflateSetHeader(&zlib, &header) != Z_OK) throw std::runtime_error("deflateSetHeader");
  std::string out;
  Deflate(zlib, payload, Z_FINISH, out);
  deflateEnd(&zlib);
  return out;
}

std::string GzipOfZeros(size_t count) {
  z_stream zlib;
  StartGzip(zlib, 6, Z_DEFAULT_STRATEGY);
  const std::string block(64 * 1024, '\0');
  std::string out;
  // Strictly greater, so that the final call has the remainder: 150000 takes two blocks of 65536
  // and finishes with 18928, while exactly 65536 goes wholly to the final call.
  for (; count > block.size(); count -= block.size()) Deflate(zlib, block, Z_NO_FLUSH, out);
  Deflate(zlib, std::string_view(block).substr(0, count), Z_FINISH, out);
  deflateEnd(&zlib);
  return out;
}

std::string ZlibFramed(std::string_view payload) {
  // compressBound gives the largest size the result can need; compress then sets `size` to the
  // real one.
  std::string out(compressBound(static_cast<uLong>(payload.size())), '\0');
  uLongf size = static_cast<uLongf>(out.size());
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size,
               reinterpret_cast<const Bytef*>(payload.data()),
               static_cast<uLong>(payload.size())) != Z_OK) {
    throw std::runtime_error("compress failed");
  }
  out.resize(size);
  return out;
}

std::string NoiseBytes(size_t count, uint64_t seed) {
  std::string bytes(count, '\0');
  // The shifts and xors would keep a zero state at zero for ever, so the lowest bit is set. Seeds
  // 4 and 5 therefore give the same bytes.
  uint64_t state = seed | 1;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state >> 56);
  }
  return bytes;
}

std::string TextBytes(size_t count) {
  std::string text;
  // The last line may run past `count` before the cut; a line has at most 41 characters, so 64
  // spare ones avoid a reallocation.
  text.reserve(count + 64);
  for (uint32_t line = 0; text.size() < count; ++line) {
    text +=
        "{\"line\":" + std::to_string(line) + ",\"square\":" + std::to_string(line * line) + "},\n";
  }
  text.resize(count);
  return text;
}

// Works on its own copy; at() throws std::out_of_range for a position past the end.
std::string WithByte(std::string bytes, size_t at, uint8_t value) {
  bytes.at(at) = static_cast<char>(value);
  return bytes;
}

std::string WithLittleEndian32(std::string bytes, size_t at, uint32_t value) {
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  for (size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
  return bytes;
}

uint32_t LittleEndian32At(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i)
    value |= uint32_t{static_cast<uint8_t>(bytes.at(at + i))} << (8 * i);
  return value;
}

}  // namespace RESTClient::test
