// The two halves of every conversion between named charsets: a decoder turns
// the source's bytes into code points, an encoder writes code points in the
// target charset. Both keep their charset's state from call to call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {

// A decoded character: a Unicode scalar value, or for UCS-4 any value up to
// 0x7FFFFFFF. Encoders leave out what their charset cannot represent.
using CodePoint = uint32_t;

inline constexpr CodePoint kLastScalarValue = 0x10FFFF;

constexpr bool IsScalarValue(CodePoint point) noexcept {
  return point <= kLastScalarValue && !text::IsSurrogate(point);
}

enum class DecodeStop : uint8_t {
  kInputDone,   // every byte up to the end is taken
  kPointsFull,  // the points are full; call again
  kIncomplete,  // the input ends inside a character
  kFailed,
};

class CodePointDecoder {
 public:
  virtual ~CodePointDecoder() = default;
  // Decodes from [input, end) into at most `capacity` points (at least 8),
  // skipping invalid input; advances `input` past the bytes taken and sets
  // `count` to the points written.
  virtual DecodeStop Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points,
                            size_t capacity, size_t& count) noexcept = 0;
  // After kInputDone: the points a charset held back to see what follows.
  virtual DecodeStop Flush(CodePoint* /*points*/, size_t /*capacity*/, size_t& count) noexcept {
    count = 0;
    return DecodeStop::kInputDone;
  }
};

enum class EncodeStop : uint8_t { kDone, kOutputFull, kFailed };

class CodePointEncoder {
 public:
  virtual ~CodePointEncoder() = default;
  // Writes `count` points at `output` (advanced), never past `end`.
  virtual EncodeStop Encode(const CodePoint* points, size_t count, uint8_t*& output,
                            uint8_t* end) noexcept = 0;
  // Returns to the initial shift state at the end of the text.
  virtual EncodeStop Finish(uint8_t*& /*output*/, uint8_t* /*end*/) noexcept {
    return EncodeStop::kDone;
  }
};

}  // namespace RESTClient::platform
