/*
 * Decodes a chunked body with a state machine whose whole progress lies in its fields, so the
 * input may be cut at any byte. Each turn of the loop in Feed either consumes bytes or changes
 * state and looks at the same byte again. Fail records the reason for good, and the caller must
 * stay with the same sink and context for one body.
 */
#include "ChunkedBody.h"

#include "AsciiText.h"

namespace RESTClient::transport {

ChunkedBody::Result ChunkedBody::Fail(Result why) noexcept {
  state_ = State::kFailed;
  failure_ = why;
  return why;
}

// The count runs over all trailer lines together and is never reset: with a limit of 10 the tenth
// byte passes and the eleventh fails.
bool ChunkedBody::CountTrailerByte() noexcept {
  return ++trailerBytes_ <= trailerLimit_;
}

ChunkedBody::Result ChunkedBody::Feed(const uint8_t* data, size_t size, Sink sink,
                                      void* context) noexcept {
  size_t pos = 0;
  while (pos < size) {
    const uint8_t byte = data[pos];
    switch (state_) {
      case State::kSize: {
        const int digit = HexDigitValue(byte);
        if (digit < 0) {
          // A size has at least one digit; what follows it up to the LF
          // (blanks, ";name=value" extensions) is skipped.
          if (sizeDigits_ == 0) return Fail(Result::kMalformed);
          state_ = State::kSizeLine;
          continue;  // the same byte, in the next state
        }
        if (sizeDigits_ == kMostSizeDigits) return Fail(Result::kMalformed);
        // "1A" gives 1, then 1 * 16 + 10 = 26. remaining_ is 0 whenever a size begins, as the
        // chunk before was counted down, and the digit limit, leading zeros included, keeps this
        // from overflowing.
        remaining_ = remaining_ * 16 + static_cast<uint64_t>(digit);
        ++sizeDigits_;
        ++pos;
        break;
      }
      case State::kSizeLine:
        ++pos;
        if (byte == '\n') {
          state_ = remaining_ == 0 ? State::kTrailerStart : State::kData;
          sizeDigits_ = 0;
        }
        break;
      case State::kData: {
        const size_t available = size - pos;
        // The smaller of the two, so the cast cannot cut the value even where size_t has 32 bits.
        const size_t piece = remaining_ < available ? static_cast<size_t>(remaining_) : available;
        if (!sink(context, data + pos, piece)) return Fail(Result::kSinkRefused);
        pos += piece;
        remaining_ -= piece;
        if (remaining_ == 0) state_ = State::kDataEnd;
        break;
      }
      case State::kDataEnd:
        ++pos;
        if (byte == '\n') {
          state_ = State::kSize;
        } else if (byte != '\r') {
          return Fail(Result::kMalformed);
        }
        break;
      case State::kTrailerStart:
        ++pos;
        if (byte == '\n') {
          state_ = State::kDone;
        } else if (byte == '\r') {
          state_ = State::kTrailerCr;
        } else {
          if (!CountTrailerByte()) return Fail(Result::kTrailersTooLarge);
          state_ = State::kTrailerLine;
        }
        break;
      case State::kTrailerCr:
        if (byte == '\n') {
          ++pos;
          state_ = State::kDone;
        } else {
          // The byte is not consumed, so kTrailerLine reads and counts it.
          state_ = State::kTrailerLine;  // a CR that begins a trailer line
        }
        break;
      case State::kTrailerLine:
        ++pos;
        if (!CountTrailerByte()) return Fail(Result::kTrailersTooLarge);
        if (byte == '\n') state_ = State::kTrailerStart;
        break;
      case State::kDone:
        return Result::kDone;
      case State::kFailed:
        return failure_;
    }
  }
  // The last byte fed may have ended the body, and an empty call skips the loop, so the final
  // states are tested here too.
  if (state_ == State::kDone) return Result::kDone;
  if (state_ == State::kFailed) return failure_;
  return Result::kContinue;
}

}  // namespace RESTClient::transport
