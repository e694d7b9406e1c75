/*
 * Generates a repeatable JSON array from a fixed-seed sequence and compresses it in memory with
 * zlib. Each record takes all its varying fields but the id from a single 64-bit draw, so equal
 * sizes give equal bytes.
 */
#include "JsonLikeBody.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace RESTClient::bench {

namespace {

// xorshift64: fast, and the same sequence everywhere.
class Sequence {
 public:
  uint64_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }

 private:
  // Must not be zero, because xorshift would then yield zero for ever.
  uint64_t state_ = 0x9E3779B97F4A7C15u;
};

}  // namespace

// `size` must be at least 258, so that one record is written and the last character is its comma.
std::string MakeJsonLikeBody(size_t size) {
  static const char* const kNames[] = {"alpha", "bravo",   "charlie", "delta",
                                       "echo",  "foxtrot", "golf",    "hotel"};
  Sequence sequence;
  std::string body;
  body.reserve(size + 256);
  body += '[';
  // Records stay well under 256 bytes, so stopping here leaves room for the bracket; spaces fill
  // the gap, which JSON allows.
  for (uint64_t id = 0; body.size() + 256 < size; ++id) {
    const uint64_t r = sequence.Next();
    char record[256];
    const int length = std::snprintf(
        record, sizeof record,
        "{\"id\":%llu,\"name\":\"%s-%llu\",\"score\":%llu.%02llu,\"active\":%s,"
        "\"tags\":[\"%s\",\"%s\"]},",
        static_cast<unsigned long long>(id), kNames[r & 7],
        static_cast<unsigned long long>((r >> 3) % 100000),
        static_cast<unsigned long long>((r >> 20) % 1000),
        static_cast<unsigned long long>((r >> 30) % 100), ((r >> 40) & 1) != 0 ? "true" : "false",
        kNames[(r >> 41) & 7], kNames[(r >> 44) & 7]);
    body.append(record, static_cast<size_t>(length));
  }
  body.back() = ' ';  // no comma after the last record
  body.resize(size - 1, ' ');
  body += ']';
  return body;
}

std::vector<uint8_t> GzipLevel6(const std::string& body) {
  z_stream zlib{};
  if (deflateInit2(&zlib, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound covers the worst case, so a single Z_FINISH call can complete the stream.
  std::vector<uint8_t> gzip(deflateBound(&zlib, body.size()));
  zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data()));
  zlib.avail_in = static_cast<uInt>(body.size());
  zlib.next_out = gzip.data();
  zlib.avail_out = static_cast<uInt>(gzip.size());
  const int result = deflate(&zlib, Z_FINISH);
  gzip.resize(zlib.total_out);
  deflateEnd(&zlib);
  // Thrown only after deflateEnd, so the zlib state is freed on failure too.
  if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return gzip;
}

}  // namespace RESTClient::bench
