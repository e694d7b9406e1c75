// Decodes a chunked body (RFC 9112 7.1) as it arrives, in pieces of any
// size: chunk data goes to a sink, sizes and extensions are skipped, and
// trailer lines are read past without being kept (they are no part of the
// response's headers, whatever they look like: neither "HTTP/x: y" nor
// "HTTP/1.1 500 Boom" begins a response there). Nothing is buffered, so memory stays flat whatever
// the peer sends; the trailer section is bounded by a byte limit. Independent of the HTTP backend.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::transport {

class ChunkedBody {
 public:
  enum class Result {
    kContinue,   // more to come
    kDone,       // the last chunk and the trailers have ended
    kMalformed,  // no chunk size where one must be, or a chunk without its line break
    kTrailersTooLarge,
    kSinkRefused,  // the sink answered false
  };

  // Takes one piece of chunk data; false stops decoding.
  using Sink = bool (*)(void* context, const uint8_t* data, size_t size);

  explicit ChunkedBody(size_t trailerLimit) noexcept : trailerLimit_(trailerLimit) {}

  // Feeds the next raw bytes. After kDone, further bytes are ignored; after
  // a failure, every call answers that failure again.
  Result Feed(const uint8_t* data, size_t size, Sink sink, void* context) noexcept;

  bool done() const noexcept { return state_ == State::kDone; }

 private:
  enum class State {
    kSize,          // hex digits of a chunk size
    kSizeLine,      // extensions and blanks up to the LF after the size
    kData,          // `remaining_` bytes of chunk data
    kDataEnd,       // CR LF after the data
    kTrailerStart,  // a trailer line or the empty line that ends them
    kTrailerCr,     // a CR at the start of a line: the end, if LF follows
    kTrailerLine,   // the rest of a trailer line
    kDone,
    kFailed,
  };

  // Sixteen hex digits are 64 bits.
  static constexpr int kMostSizeDigits = 16;

  Result Fail(Result why) noexcept;
  bool CountTrailerByte() noexcept;

  State state_ = State::kSize;
  Result failure_ = Result::kMalformed;
  int sizeDigits_ = 0;
  uint64_t remaining_ = 0;
  size_t trailerBytes_ = 0;
  size_t trailerLimit_;
};

}  // namespace RESTClient::transport
