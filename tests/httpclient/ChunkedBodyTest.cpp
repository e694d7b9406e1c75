// ChunkedBody on its own: the same body however the bytes are cut into
// pieces, trailers read past and bounded, and what is no chunked body.
#include "httpclient/ChunkedBody.h"

#include <gtest/gtest.h>

#include <string>

namespace RESTClient::transport {
namespace {

using Result = ChunkedBody::Result;

// Serves as the sink's context and as Decode's answer: Collect fills `body`, Decode sets `result`.
// The default of `refuseAfter` is the largest size_t, so a sink refuses nothing unless a test
// lowers it.
struct Decoded {
  std::string body;
  Result result = Result::kContinue;
  size_t refuseAfter = std::string::npos;  // the sink refuses past this many bytes
};

bool Collect(void* context, const uint8_t* data, size_t size) {
  auto& decoded = *static_cast<Decoded*>(context);
  // Checked before appending, so refused data leaves the body as it was: with a limit of 4 and
  // "abc" held, three more bytes would make 6 and none is taken.
  if (decoded.body.size() + size > decoded.refuseAfter) return false;
  decoded.body.append(reinterpret_cast<const char*>(data), size);
  return true;
}

// Feeds `raw` in pieces of `piece` bytes; stops at the first result that
// is no kContinue.
Decoded Decode(const std::string& raw, size_t piece, size_t trailerLimit = 1000) {
  ChunkedBody chunks(trailerLimit);
  Decoded decoded;
  // `piece` must not be 0, or the loop would never advance. An empty `raw` feeds nothing and
  // answers kContinue.
  for (size_t pos = 0; pos < raw.size() && decoded.result == Result::kContinue; pos += piece) {
    const std::string part = raw.substr(pos, piece);
    decoded.result =
        chunks.Feed(reinterpret_cast<const uint8_t*>(part.data()), part.size(), &Collect, &decoded);
  }
  return decoded;
}

TEST(ChunkedBody, TheSameBodyInPiecesOfAnySize) {
  struct Case {
    const char* name;
    std::string raw;
    std::string body;
  };
  // In "data holding CR LF and digits" the six data bytes end in the CR after the inner "0" line;
  // the LF that follows is the chunk's own line end, alone. A decoder that searched the data for
  // line ends would stop too early.
  const Case cases[] = {
      {"one chunk", "5\r\nhello\r\n0\r\n\r\n", "hello"},
      {"several, hex sizes", "3\r\nabc\r\nA\r\n0123456789\r\nf\r\nfifteen bytes!!\r\n0\r\n\r\n",
       "abc0123456789fifteen bytes!!"},
      {"extensions and blanks", "3;name=value \r\nabc\r\n2 ; x\r\nde\r\n0;last\r\n\r\n", "abcde"},
      {"lone LF line ends", "3\nabc\n0\n\n", "abc"},
      {"leading zeros", "0003\r\nabc\r\n000\r\n\r\n", "abc"},
      {"trailers", "2\r\nab\r\n0\r\nX-Sum: 2\r\nHTTP/x: y\r\nHTTP/1.1 500 Boom\r\n\r\n", "ab"},
      {"a trailer line that starts with CR", "2\r\nab\r\n0\r\n\rX: y\r\n\r\n", "ab"},
      {"data holding CR LF and digits", "6\r\n\r\n0\r\n\r\n0\r\n\r\n", "\r\n0\r\n\r"},
      {"bytes after the end are no body", "2\r\nab\r\n0\r\n\r\nHTTP/1.1 200 OK\r\n", "ab"},
  };
  for (const Case& c : cases) {
    // From single bytes, which cut inside sizes and between CR and LF, up to the whole text in one
    // call: 15 runs for "one chunk".
    for (size_t piece = 1; piece <= c.raw.size(); ++piece) {
      const Decoded decoded = Decode(c.raw, piece);
      EXPECT_EQ(decoded.result, Result::kDone) << c.name << ", pieces of " << piece;
      EXPECT_EQ(decoded.body, c.body) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(ChunkedBody, WhatIsNoChunkedBody) {
  struct Case {
    const char* name;
    std::string raw;
    Result result;
  };
  // Seventeen digits, a 1 and sixteen zeros, are 2^64, one more than 64 bits hold. The lines "A:
  // 123456" and its like have 9 bytes: two stay under the limit of 25, the third passes it, so the
  // limit is on their sum. Input that merely stops is kContinue; that the body is incomplete is
  // for the caller to notice.
  const Case cases[] = {
      {"no size", "\r\nabc\r\n0\r\n\r\n", Result::kMalformed},
      {"size not hex", "zz\r\nab\r\n0\r\n\r\n", Result::kMalformed},
      {"seventeen hex digits", "10000000000000000\r\nab\r\n", Result::kMalformed},
      {"data longer than its size", "2\r\nabc\r\n0\r\n\r\n", Result::kMalformed},
      {"negative size", "-2\r\nab\r\n0\r\n\r\n", Result::kMalformed},
      {"trailers over their limit", "1\r\na\r\n0\r\n" + std::string(30, 't') + "\r\n\r\n",
       Result::kTrailersTooLarge},
      {"trailer lines over their limit together",
       "1\r\na\r\n0\r\nA: 123456\r\nB: 123456\r\nC: 123456\r\n\r\n", Result::kTrailersTooLarge},
      {"cut short", "5\r\nhel", Result::kContinue},
      {"no end after the last chunk", "0\r\nX: y\r\n", Result::kContinue},
  };
  for (const Case& c : cases) {
    for (size_t piece = 1; piece <= c.raw.size(); ++piece) {
      EXPECT_EQ(Decode(c.raw, piece, 25).result, c.result) << c.name << ", pieces of " << piece;
    }
  }
}

TEST(ChunkedBody, ASinkThatRefusesStopsIt) {
  ChunkedBody chunks(100);
  Decoded decoded;
  // Between the first chunk's end at 3 bytes and the second's at 6, so the first passes and the
  // second is refused.
  decoded.refuseAfter = 4;
  const std::string raw = "3\r\nabc\r\n3\r\ndef\r\n0\r\n\r\n";
  EXPECT_EQ(
      chunks.Feed(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), &Collect, &decoded),
      Result::kSinkRefused);
  EXPECT_EQ(decoded.body, "abc");
  // And it stays stopped.
  EXPECT_EQ(chunks.Feed(reinterpret_cast<const uint8_t*>("0\r\n\r\n"), 5, &Collect, &decoded),
            Result::kSinkRefused);
  EXPECT_FALSE(chunks.done());
}

TEST(ChunkedBody, TheLargestSizeDoesNotOverflow) {
  ChunkedBody chunks(100);
  Decoded decoded;
  // Sixteen f's are 2^64 - 1, a valid size. Arithmetic that added to it would wrap round to a
  // small number and end the chunk early.
  const std::string raw = "ffffffffffffffff\r\nabc";
  EXPECT_EQ(
      chunks.Feed(reinterpret_cast<const uint8_t*>(raw.data()), raw.size(), &Collect, &decoded),
      Result::kContinue);
  // Data goes to the sink as it arrives, long before the chunk is complete.
  EXPECT_EQ(decoded.body, "abc");
}

}  // namespace
}  // namespace RESTClient::transport
