// The system converter is glibc's iconv, opened between the charset and
// WCHAR_T (its own code points, in one step). It stops at input that is
// invalid in the charset or a character the charset cannot represent
// (EILSEQ), at a character cut off by the end of what it was given (EINVAL)
// and when its output is full (E2BIG); it keeps its shift state across such
// stops, so the conversion goes on from where it stopped.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "platform/SystemCharset.h"

namespace RESTClient::platform {
namespace {

constexpr char kCodePoints[] = "WCHAR_T";
static_assert(sizeof(wchar_t) == sizeof(CodePoint), "WCHAR_T holds one code point per unit");

// iconv_open's failure value is this cast.
const iconv_t kClosed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

// Input is handed to the converter in windows of this size, doubled while
// one ends inside a character that the window does not complete.
constexpr size_t kWindowBytes = 4096;
constexpr size_t kKeptPoints = 1024;

// glibc's iconv_open drops the characters of a name that no charset name
// uses (blanks, quotes, ';' and more), so "\"UTF-8\"" or "UTF-8; x" would
// open as UTF-8. Such names name no charset; they stay unknown.
bool IsPlainCharsetName(const char* name) {
  if (*name == 0) return false;
  for (; *name != 0; ++name) {
    const char c = *name;
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '+' ||
                       c == '(' || c == ')';
    if (!plain) return false;
  }
  return true;
}

iconv_t Open(const char* to, const char* from, const char* named) {
  return IsPlainCharsetName(named) ? iconv_open(to, from) : kClosed;
}

iconv_t Handle(void* converter) {
  return static_cast<iconv_t>(converter);
}

void Close(void* converter) {
  if (Handle(converter) != kClosed) iconv_close(Handle(converter));
}

}  // namespace

SystemCharsetDecoder::SystemCharsetDecoder(const char* charset, InvalidInput invalid) noexcept
    : converter_(Open(kCodePoints, charset, charset)), invalid_(invalid) {}

SystemCharsetDecoder::~SystemCharsetDecoder() {
  Close(converter_);
}

bool SystemCharsetDecoder::IsOpen() const noexcept {
  return Handle(converter_) != kClosed;
}

DecodeStop SystemCharsetDecoder::Decode(const uint8_t*& input, const uint8_t* end,
                                        CodePoint* points, size_t capacity,
                                        size_t& count) noexcept {
  // iconv never writes through its input pointer; it only advances it.
  char* in = const_cast<char*>(reinterpret_cast<const char*>(input));
  char* const inEnd = const_cast<char*>(reinterpret_cast<const char*>(end));
  char* out = reinterpret_cast<char*>(points);
  size_t outLeft = capacity * sizeof(CodePoint);
  size_t window = kWindowBytes;
  DecodeStop stop = DecodeStop::kInputDone;
  while (in < inEnd) {
    const size_t left = static_cast<size_t>(inEnd - in);
    const size_t offered = left < window ? left : window;
    size_t offeredLeft = offered;
    if (iconv(Handle(converter_), &in, &offeredLeft, &out, &outLeft) != static_cast<size_t>(-1)) {
      window = kWindowBytes;
      continue;
    }
    const int error = errno;
    if (error == EILSEQ) {
      // One byte of invalid input, as in every charset of this kind.
      if (invalid_ == InvalidInput::kReplace) {
        if (outLeft < sizeof(CodePoint)) {
          stop = DecodeStop::kPointsFull;
          break;
        }
        constexpr CodePoint kReplacement = 0xFFFD;
        std::memcpy(out, &kReplacement, sizeof kReplacement);
        out += sizeof(CodePoint);
        outLeft -= sizeof(CodePoint);
      }
      ++in;
      window = kWindowBytes;
    } else if (error == EINVAL) {
      if (offered == left) {
        stop = DecodeStop::kIncomplete;
        break;
      }
      // The window ends inside a character: the next one starts with it.
      window = offeredLeft == offered ? 2 * window : kWindowBytes;
    } else if (error == E2BIG) {
      stop = DecodeStop::kPointsFull;
      break;
    } else {
      stop = DecodeStop::kFailed;
      break;
    }
  }
  input = reinterpret_cast<const uint8_t*>(in);
  count = capacity - outLeft / sizeof(CodePoint);
  return stop;
}

DecodeStop SystemCharsetDecoder::Flush(CodePoint* points, size_t capacity, size_t& count) noexcept {
  char* out = reinterpret_cast<char*>(points);
  size_t outLeft = capacity * sizeof(CodePoint);
  DecodeStop stop = DecodeStop::kInputDone;
  if (iconv(Handle(converter_), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
    stop = errno == E2BIG ? DecodeStop::kPointsFull : DecodeStop::kFailed;
  }
  count = capacity - outLeft / sizeof(CodePoint);
  return stop;
}

SystemCharsetEncoder::SystemCharsetEncoder(const char* charset) noexcept
    : converter_(Open(charset, kCodePoints, charset)) {}

SystemCharsetEncoder::SystemCharsetEncoder(const char* charset, char substitute) noexcept
    : converter_(Open(charset, kCodePoints, charset)),
      substitutes_(true),
      substitute_(substitute) {}

SystemCharsetEncoder::~SystemCharsetEncoder() {
  Close(converter_);
}

bool SystemCharsetEncoder::IsOpen() const noexcept {
  return Handle(converter_) != kClosed;
}

EncodeStop SystemCharsetEncoder::Encode(const CodePoint* points, size_t count, uint8_t*& output,
                                        uint8_t* end) noexcept {
  if (substitutes_) return EncodeSubstituting(points, count, output, end);
  // Only scalar values not refused before go to the converter, a slice at a
  // time through `kept`.
  CodePoint kept[kKeptPoints];
  for (size_t start = 0; start < count; start += kKeptPoints) {
    const size_t slice = count - start < kKeptPoints ? count - start : kKeptPoints;
    const CodePoint* from = points + start;
    // Until the charset refuses a character, scalar values go as they are.
    bool allScalar = true;
    if (unrepresentable_.Empty()) {
      for (size_t i = 0; i < slice; ++i) allScalar = allScalar && IsScalarValue(from[i]);
    }
    EncodeStop stop;
    if (unrepresentable_.Empty() && allScalar) {
      stop = EncodeKept(from, slice, output, end);
    } else {
      size_t keptCount = 0;
      for (size_t i = 0; i < slice; ++i) {
        // Without a branch: half of a text may be left out, in no pattern.
        const CodePoint point = from[i];
        kept[keptCount] = point;
        keptCount += static_cast<size_t>(IsScalarValue(point)) &
                     static_cast<size_t>(!unrepresentable_.Contains(point));
      }
      stop = EncodeKept(kept, keptCount, output, end);
    }
    if (stop != EncodeStop::kDone) return stop;
  }
  return EncodeStop::kDone;
}

EncodeStop SystemCharsetEncoder::EncodeKept(const CodePoint* points, size_t count, uint8_t*& output,
                                            uint8_t* end) noexcept {
  char* in = const_cast<char*>(reinterpret_cast<const char*>(points));
  size_t inLeft = count * sizeof(CodePoint);
  char* out = reinterpret_cast<char*>(output);
  size_t outLeft = static_cast<size_t>(end - output);
  EncodeStop stop = EncodeStop::kDone;
  while (inLeft > 0) {
    if (iconv(Handle(converter_), &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    const int error = errno;
    if (error == EILSEQ && inLeft >= sizeof(CodePoint)) {
      CodePoint refused;
      std::memcpy(&refused, in, sizeof refused);
      unrepresentable_.Add(refused);
      in += sizeof(CodePoint);
      inLeft -= sizeof(CodePoint);
      continue;
    }
    stop = error == E2BIG ? EncodeStop::kOutputFull : EncodeStop::kFailed;
    break;
  }
  output = reinterpret_cast<uint8_t*>(out);
  return stop;
}

// One stop per character the charset lacks: the texts that take a
// substitute (names, the locale's text) are short.
EncodeStop SystemCharsetEncoder::EncodeSubstituting(const CodePoint* points, size_t count,
                                                    uint8_t*& output, uint8_t* end) noexcept {
  size_t at = 0;
  while (at < count) {
    size_t run = at;
    while (run < count && IsScalarValue(points[run])) ++run;
    uint8_t* out = output;
    EncodeStop stop = EncodeStop::kDone;
    if (run > at) {
      char* in = const_cast<char*>(reinterpret_cast<const char*>(points + at));
      size_t inLeft = (run - at) * sizeof(CodePoint);
      char* written = reinterpret_cast<char*>(out);
      size_t outLeft = static_cast<size_t>(end - out);
      if (iconv(Handle(converter_), &in, &inLeft, &written, &outLeft) == static_cast<size_t>(-1)) {
        const int error = errno;
        stop = error == E2BIG    ? EncodeStop::kOutputFull
               : error == EILSEQ ? EncodeStop::kDone
                                 : EncodeStop::kFailed;
      }
      out = reinterpret_cast<uint8_t*>(written);
      at += (run - at) - inLeft / sizeof(CodePoint);
    }
    output = out;
    if (stop != EncodeStop::kDone) return stop;
    if (at == count) break;
    // `points[at]` is one the charset lacks, or no scalar value.
    if (output == end) return EncodeStop::kOutputFull;
    *output++ = static_cast<uint8_t>(substitute_);
    substituted_ = true;
    ++at;
  }
  return EncodeStop::kDone;
}

EncodeStop SystemCharsetEncoder::Finish(uint8_t*& output, uint8_t* end) noexcept {
  char* out = reinterpret_cast<char*>(output);
  size_t outLeft = static_cast<size_t>(end - output);
  EncodeStop stop = EncodeStop::kDone;
  if (iconv(Handle(converter_), nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
    stop = errno == E2BIG ? EncodeStop::kOutputFull : EncodeStop::kFailed;
  }
  output = reinterpret_cast<uint8_t*>(out);
  return stop;
}

}  // namespace RESTClient::platform
