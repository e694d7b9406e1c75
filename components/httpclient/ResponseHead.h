// Reads the header lines of one HTTP exchange as the HTTP library hands them
// over, one line at a time: status lines, field lines (with obsolete line
// folding), the empty line that ends a head, and trailer lines after a
// chunked body. It keeps the fields of the final response, tells interim
// (1xx) answers apart, and refuses what breaks HTTP/1.1 (RFC 9112) or the
// head limits. Independent of the HTTP backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "HttpExchange.h"

namespace RESTClient::transport {

struct HeadLimits {
  size_t maxLineBytes;         // one line, its line break included
  size_t maxHeadBytes;         // every line of the exchange, interim answers and trailers included
  uint32_t maxInterimAnswers;  // 1xx answers before the final one
};

// The limits the component applies (TransportFailure.h publishes them).
HeadLimits DefaultHeadLimits() noexcept;

// "HTTP/1.1 404 Not Found" -> 404 and "Not Found". A status line is
// "HTTP/" DIGIT ["." DIGIT], one or more blanks, a status of exactly three
// digits from 100 to 999, and then nothing or a blank and the reason phrase
// ("HTTP/2 200" has none). False for anything else.
bool ParseStatusLine(std::string_view line, int32_t& status, std::string_view& reason) noexcept;

class ResponseHead {
 public:
  enum class Verdict {
    kContinue,   // go on reading
    kMalformed,  // the server broke the protocol
    kTooLarge,   // over a limit of HeadLimits
  };

  // Fields and the reason phrase of the final response go into `response`
  // (its fields are cleared at every new status line).
  ResponseHead(ExchangeResponse& response, HeadLimits limits) noexcept;

  // One line as received, with or without its CR LF / LF. May throw
  // std::bad_alloc.
  Verdict OnLine(std::string_view line);

  // The final (non-1xx) head has ended: what comes next is its body and
  // then trailers.
  bool finalHeadComplete() const noexcept { return state_ == State::kTrailers; }
  // The status of the head being read or of the final one; 0 before any.
  int32_t status() const noexcept { return status_; }
  // Whether the head has a Location field that is not empty, and the value
  // of the first such field (valid until the next line).
  bool hasLocation() const noexcept { return hasLocation_; }
  std::string_view location() const noexcept;
  // Whether a Transfer-Encoding field names the chunked coding: the body
  // comes in chunks (and Content-Length does not count).
  bool chunked() const noexcept { return chunked_; }
  // The Content-Length of the final head: set when every such field holds
  // the same plain decimal number and no Transfer-Encoding is given (which
  // would override it).
  std::optional<uint64_t> contentLength() const noexcept;

 private:
  enum class State { kStatusLine, kFields, kTrailers };

  Verdict OnStatusLine(std::string_view line);
  Verdict OnFieldLine(std::string_view line);
  Verdict OnHeadEnd();
  // What the head's fields say about its body and a redirect.
  void NoteField(const ResponseField& field, bool continued) noexcept;

  ExchangeResponse& response_;
  HeadLimits limits_;
  State state_ = State::kStatusLine;
  size_t headBytes_ = 0;
  uint32_t interimAnswers_ = 0;
  int32_t status_ = 0;
  bool hasLocation_ = false;
  bool hasTransferEncoding_ = false;
  bool chunked_ = false;
  bool contentLengthValid_ = true;  // no Content-Length field that disagrees or is no number
  std::optional<uint64_t> contentLength_;
};

}  // namespace RESTClient::transport
