// A walk over a raw deflate stream (RFC 1951) that decodes its structure,
// but writes no output, under the rules of zlib's inflate. libdeflate
// accepts some streams that zlib refuses (a length or distance code that
// does not exist, a code length repeat that overruns the table, an unused
// part of an incomplete code, more than 286 length or 30 distance codes);
// the build with libdeflate runs this walk after libdeflate's success, so
// that it accepts exactly what the zlib-only build accepts.
//
// The walk is strict where zlib is lenient (it also refuses incomplete and
// empty codes, which zlib takes in a few cases): a stream it does not vouch
// for goes to zlib, whose verdict stands. So it only has to be sure of what
// it accepts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::compression {

struct CheckedStream {
  size_t consumed = 0;   // input bytes up to the last one the stream uses
  uint64_t decoded = 0;  // bytes the stream decodes to
};

// True when zlib's inflate, given `input` as one raw deflate stream, would
// decode it and end where `stream` says; false when that is not certain.
bool ZlibWouldAccept(const uint8_t* input, size_t size, CheckedStream& stream) noexcept;

}  // namespace RESTClient::compression
