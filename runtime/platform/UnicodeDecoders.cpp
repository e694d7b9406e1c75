#include "platform/UnicodeDecoders.h"

#include <cstring>

#include "text/Utf8Decode.h"

namespace RESTClient::platform {
namespace {

constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// The length of the UTF-8 sequence at `bytes` (2 to 4) with its code point;
// 0 when its bytes are invalid, -1 when they begin a valid sequence that the
// end of the input cuts off. `bytes[0]` is not ASCII.
int ReadSequence(const uint8_t* bytes, size_t left, CodePoint& point) {
  const text::Utf8Character character = text::ReadUtf8Character(bytes, left);
  if (character.wellFormed) {
    point = character.point;
    return static_cast<int>(character.length);
  }
  // A maximal subpart that runs to the end is a valid beginning cut off.
  return character.length == left && text::Utf8SequenceLength(bytes[0]) > left ? -1 : 0;
}

template <size_t kWidth, bool kLittle>
CodePoint ReadUnit(const uint8_t* bytes) {
  CodePoint unit = 0;
  for (size_t i = 0; i < kWidth; ++i) {
    const size_t shift = 8 * (kLittle ? i : kWidth - 1 - i);
    unit |= CodePoint{bytes[i]} << shift;
  }
  return unit;
}

// The state of one call of UnitPointDecoder::Decode.
struct UnitRun {
  const uint8_t* in;
  const uint8_t* end;
  CodePoint* points;
  size_t capacity;
  size_t written;
};

enum class RunEnd { kStop, kOrderSwapped };

// Decodes units of one kind in one byte order until the input or the points
// end (`stop` says which) or, in a marked form, a swapped mark turns the
// order around.
template <UnicodeForm::Kind kKind, bool kLittle>
RunEnd DecodeUnits(UnitRun& run, bool marked, DecodeStop& stop) {
  using Kind = UnicodeForm::Kind;
  constexpr size_t kWidth = kKind == Kind::kUtf16 || kKind == Kind::kUcs2 ? 2 : 4;
  constexpr CodePoint kSwappedMark = kWidth == 2 ? 0xFFFE : 0xFFFE0000;
  const uint8_t* in = run.in;
  size_t written = run.written;
  RunEnd ended = RunEnd::kStop;
  stop = DecodeStop::kInputDone;
  while (true) {
    const size_t left = static_cast<size_t>(run.end - in);
    if (left == 0) break;
    if (left < kWidth) {
      stop = DecodeStop::kIncomplete;
      break;
    }
    if (written == run.capacity) {
      stop = DecodeStop::kPointsFull;
      break;
    }
    if constexpr (kKind == Kind::kUtf16 || kKind == Kind::kUcs2) {
      // The common case first: a stretch of units that are characters.
      if (!marked) {
        size_t units = left / 2 < run.capacity - written ? left / 2 : run.capacity - written;
        const size_t before = written;
        while (units > 0) {
          const CodePoint plain = ReadUnit<2, kLittle>(in);
          if (text::IsSurrogate(plain)) break;
          run.points[written++] = plain;
          in += 2;
          --units;
        }
        if (written != before) continue;
      }
    }
    const CodePoint unit = ReadUnit<kWidth, kLittle>(in);
    if (marked && (unit == 0xFEFF || unit == kSwappedMark)) {
      in += kWidth;
      if (unit == kSwappedMark) {
        ended = RunEnd::kOrderSwapped;
        break;
      }
      continue;
    }
    if constexpr (kKind == Kind::kUtf16) {
      if (!text::IsSurrogate(unit)) {
        run.points[written++] = unit;
        in += 2;
      } else if (text::IsLowSurrogate(unit)) {
        in += 2;
      } else if (left < 4) {
        stop = DecodeStop::kIncomplete;
        break;
      } else {
        const CodePoint low = ReadUnit<2, kLittle>(in + 2);
        if (text::IsLowSurrogate(low)) {
          run.points[written++] = text::CombineSurrogates(unit, low);
          in += 4;
        } else {
          in += 2;  // the high surrogate alone; the unit after it is read afresh
        }
      }
    } else {
      bool valid;
      if constexpr (kKind == Kind::kUcs2) {
        valid = !text::IsSurrogate(unit);
      } else if constexpr (kKind == Kind::kUtf32) {
        valid = IsScalarValue(unit);
      } else {
        valid = unit <= 0x7FFFFFFF;
      }
      if (valid) run.points[written++] = unit;
      in += kWidth;
    }
  }
  run.in = in;
  run.written = written;
  return ended;
}

template <UnicodeForm::Kind kKind>
RunEnd DecodeInOrder(UnitRun& run, bool marked, bool little, DecodeStop& stop) {
  return little ? DecodeUnits<kKind, true>(run, marked, stop)
                : DecodeUnits<kKind, false>(run, marked, stop);
}

}  // namespace

DecodeStop Utf8PointDecoder::Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points,
                                    size_t capacity, size_t& count) noexcept {
  const uint8_t* in = input;
  size_t written = 0;
  DecodeStop stop = DecodeStop::kInputDone;
  while (in < end) {
    if (written == capacity) {
      stop = DecodeStop::kPointsFull;
      break;
    }
    // Runs of ASCII go eight bytes at a time.
    while (end - in >= 8 && capacity - written >= 8) {
      uint64_t word;
      std::memcpy(&word, in, 8);
      if ((word & kHighBits) != 0) break;
      for (size_t i = 0; i < 8; ++i) points[written + i] = in[i];
      in += 8;
      written += 8;
    }
    if (in == end || written == capacity) continue;
    if (*in < 0x80) {
      points[written++] = *in++;
      continue;
    }
    CodePoint point = 0;
    const int length = ReadSequence(in, static_cast<size_t>(end - in), point);
    if (length < 0) {
      stop = DecodeStop::kIncomplete;
      break;
    }
    if (length == 0) {
      ++in;
      continue;
    }
    points[written++] = point;
    in += length;
  }
  input = in;
  count = written;
  return stop;
}

UnitPointDecoder::UnitPointDecoder(UnicodeForm form) noexcept
    : kind_(form.kind),
      marked_(form.order == UnicodeForm::Order::kMarked),
      little_(form.order == UnicodeForm::Order::kLittle) {}

DecodeStop UnitPointDecoder::Decode(const uint8_t*& input, const uint8_t* end, CodePoint* points,
                                    size_t capacity, size_t& count) noexcept {
  using Kind = UnicodeForm::Kind;
  UnitRun run{input, end, points, capacity, 0};
  DecodeStop stop = DecodeStop::kFailed;
  while (true) {
    RunEnd ended = RunEnd::kStop;
    switch (kind_) {
      case Kind::kUtf16:
        ended = DecodeInOrder<Kind::kUtf16>(run, marked_, little_, stop);
        break;
      case Kind::kUcs2:
        ended = DecodeInOrder<Kind::kUcs2>(run, marked_, little_, stop);
        break;
      case Kind::kUtf32:
        ended = DecodeInOrder<Kind::kUtf32>(run, marked_, little_, stop);
        break;
      case Kind::kUcs4:
        ended = DecodeInOrder<Kind::kUcs4>(run, marked_, little_, stop);
        break;
      case Kind::kUtf8:
        break;
    }
    if (ended != RunEnd::kOrderSwapped) break;
    little_ = !little_;
  }
  input = run.in;
  count = run.written;
  return stop;
}

}  // namespace RESTClient::platform
