/*
 * Compresses generated payloads into single gzip members without holding the whole payload. Both
 * generators build a block of input, pass it repeatedly through Deflate on one z_stream with
 * Z_NO_FLUSH, and end the member with a single Z_FINISH call, after which the stream is released.
 * GzipOf is the repeated form with no pieces.
 */
#include "RepeatedGzip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace RESTClient::test {

namespace {

// Feeds `input` to the stream and appends what it writes to `out`.
void Deflate(z_stream& stream, std::string_view input, int flush, std::string& out) {
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
  stream.avail_in = static_cast<uInt>(input.size());
  // A full buffer may mean that more output is pending, so the loop runs until a call leaves room
  // and no input remains. If the output ended exactly at the buffer's end, the extra call returns
  // Z_BUF_ERROR, which is harmless and is not treated as a failure.
  do {
    unsigned char buffer[1 << 16];
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    const int result = deflate(&stream, flush);
    if (result == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0 || stream.avail_in > 0);
}

}  // namespace

std::string GzipOfRepeated(std::string_view prefix, std::string_view piece, size_t count,
                           std::string_view suffix) {
  z_stream stream{};
  // Window bits 15 + 16: the gzip framing (RFC 1952).
  if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out;
  Deflate(stream, prefix, Z_NO_FLUSH, out);
  // Many pieces per call, so that zlib works on long runs.
  std::string block;
  // About 1 MiB per block: an 8-byte piece gives 131072 copies, and a piece above 1 MiB still
  // gives one. The test for an empty piece avoids a division by zero.
  const size_t perBlock = piece.empty() ? 0 : std::max<size_t>(1, (1 << 20) / piece.size());
  for (size_t i = 0; i < perBlock; ++i) block += piece;
  for (size_t left = count; left > 0;) {
    const size_t now = std::min(left, perBlock);
    Deflate(stream, std::string_view(block).substr(0, now * piece.size()), Z_NO_FLUSH, out);
    left -= now;
  }
  Deflate(stream, suffix, Z_FINISH, out);
  deflateEnd(&stream);
  return out;
}

std::string GzipOf(std::string_view payload) {
  return GzipOfRepeated(payload, {}, 0);
}

std::string GzipOfSparseNoise(size_t count, size_t every) {
  z_stream stream{};
  if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string out;
  std::string block(1 << 20, '\0');
  // A fixed start value makes the noise, and so the payload, the same on every run.
  uint64_t state = 0x9E3779B97F4A7C15u;
  for (size_t done = 0; done < count;) {
    const size_t now = std::min(block.size(), count - done);
    // Wipes the noise of the previous round, whose positions usually differ.
    std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(now), '\0');
    // Finds the first multiple of every within this block, so the spacing carries across blocks.
    // With every 1000 and done 1048576, the remainder is 576 and at starts at 424, which is
    // payload position 1049000. The outer remainder turns a full step into 0 when done is itself a
    // multiple.
    for (size_t at = (every - done % every) % every; at < now; at += every) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      block[at] = static_cast<char>(state >> 56);
    }
    Deflate(stream, std::string_view(block).substr(0, now), Z_NO_FLUSH, out);
    done += now;
  }
  Deflate(stream, {}, Z_FINISH, out);
  deflateEnd(&stream);
  return out;
}

}  // namespace RESTClient::test
