/*
 * Turns code points into UTF-8 bytes or into 2- and 4-byte units. Both encoders drop points that
 * their form cannot hold and stop before the first point that lacks room, so no partial character
 * is written; the output pointer then stands just past the last whole one. The unit encoder also
 * carries state between calls: a byte order mark still owed, which goes out with the first point
 * it encodes.
 */
#include "platform/UnicodeEncoders.h"

#include "text/Utf16Surrogates.h"

namespace RESTClient::platform {
namespace {

constexpr CodePoint kByteOrderMark = 0xFEFF;

size_t Utf8Length(CodePoint point) {
  return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

// With width 2, 0xFEFF becomes FF FE when little and FE FF otherwise.
void WriteUnit(uint8_t* out, CodePoint unit, size_t width, bool little) {
  for (size_t i = 0; i < width; ++i) {
    const size_t shift = 8 * (little ? i : width - 1 - i);
    out[i] = static_cast<uint8_t>(unit >> shift);
  }
}

// Writes `point` (a scalar value) as UTF-8 at `out`; returns its length.
size_t WriteUtf8(uint8_t* out, CodePoint point) {
  if (point < 0x80) {
    out[0] = static_cast<uint8_t>(point);
    return 1;
  }
  // U+20AC has length 3 and becomes E2 82 AC; the last byte is formed alike for lengths 2 to 4.
  const size_t length = Utf8Length(point);
  if (length == 2) {
    out[0] = static_cast<uint8_t>(0xC0 | (point >> 6));
  } else if (length == 3) {
    out[0] = static_cast<uint8_t>(0xE0 | (point >> 12));
    out[1] = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
  } else {
    out[0] = static_cast<uint8_t>(0xF0 | (point >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((point >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((point >> 6) & 0x3F));
  }
  out[length - 1] = static_cast<uint8_t>(0x80 | (point & 0x3F));
  return length;
}

}  // namespace

EncodeStop Utf8PointEncoder::Encode(const CodePoint* points, size_t count, uint8_t*& output,
                                    uint8_t* end) noexcept {
  constexpr size_t kLongest = 4;
  uint8_t* out = output;
  size_t i = 0;
  // While the room holds the longest form of every point left, no point
  // needs a check of its own.
  if (static_cast<size_t>(end - out) / kLongest >= count) {
    for (; i < count; ++i) {
      const CodePoint point = points[i];
      if (point < 0x80) {
        *out++ = static_cast<uint8_t>(point);
      } else if (IsScalarValue(point)) {
        out += WriteUtf8(out, point);
      }
    }
    output = out;
    return EncodeStop::kDone;
  }
  EncodeStop stop = EncodeStop::kDone;
  for (; i < count; ++i) {
    const CodePoint point = points[i];
    if (!IsScalarValue(point)) continue;
    // Measured before writing, since WriteUtf8 does no bounds check.
    if (static_cast<size_t>(end - out) < Utf8Length(point)) {
      stop = EncodeStop::kOutputFull;
      break;
    }
    out += WriteUtf8(out, point);
  }
  output = out;
  return stop;
}

// A marked form leaves little_ false, so it is written big-endian; only UTF-16 and UTF-32 owe a
// mark.
UnitPointEncoder::UnitPointEncoder(UnicodeForm form) noexcept
    : kind_(form.kind),
      marked_(form.order == UnicodeForm::Order::kMarked),
      little_(form.order == UnicodeForm::Order::kLittle),
      markPending_(marked_ && (form.kind == UnicodeForm::Kind::kUtf16 ||
                               form.kind == UnicodeForm::Kind::kUtf32)) {}

bool UnitPointEncoder::Represents(CodePoint point) const noexcept {
  using Kind = UnicodeForm::Kind;
  switch (kind_) {
    case Kind::kUtf16:
      // In a marked form UnitPointDecoder would take 0xFFFE for a swapped mark and change byte
      // order. The 4-byte forms need no such test, as their swapped mark, 0xFFFE0000, is already
      // out of range.
      return IsScalarValue(point) && !(marked_ && point == 0xFFFE);
    case Kind::kUcs2:
      return point < 0x10000 && !text::IsSurrogate(point) && !(marked_ && point == 0xFFFE);
    case Kind::kUtf32:
      return IsScalarValue(point);
    case Kind::kUcs4:
      return point <= 0x7FFFFFFF;
    case Kind::kUtf8:
      break;
  }
  return false;
}

EncodeStop UnitPointEncoder::Encode(const CodePoint* points, size_t count, uint8_t*& output,
                                    uint8_t* end) noexcept {
  const bool sixteen = kind_ == UnicodeForm::Kind::kUtf16 || kind_ == UnicodeForm::Kind::kUcs2;
  const size_t width = sixteen ? 2 : 4;
  uint8_t* out = output;
  EncodeStop stop = EncodeStop::kDone;
  for (size_t i = 0; i < count; ++i) {
    const CodePoint point = points[i];
    if (!Represents(point)) continue;
    const bool pair = sixteen && point >= 0x10000;
    // The mark and the first point are claimed together: U+1F600 first in marked UTF-16 needs 4 +
    // 2 = 6 bytes. With 5 left nothing is written and the mark stays pending for the next call.
    const size_t length = (pair ? 2 * width : width) + (markPending_ ? width : 0);
    if (static_cast<size_t>(end - out) < length) {
      stop = EncodeStop::kOutputFull;
      break;
    }
    if (markPending_) {
      WriteUnit(out, kByteOrderMark, width, little_);
      out += width;
      markPending_ = false;
    }
    if (pair) {
      WriteUnit(out, text::HighSurrogateOf(point), 2, little_);
      WriteUnit(out + 2, text::LowSurrogateOf(point), 2, little_);
      out += 4;
    } else {
      WriteUnit(out, point, width, little_);
      out += width;
    }
  }
  output = out;
  return stop;
}

}  // namespace RESTClient::platform
