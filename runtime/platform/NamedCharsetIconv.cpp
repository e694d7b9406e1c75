// The system converter is glibc's iconv. It stops at every character it
// cannot convert (EILSEQ), at an incomplete character at the end of what it
// was given (EINVAL) and whenever its output is full (E2BIG), and it may stop
// early and resume when called again. Each stop costs time in proportion to
// the input handed to that call, so input goes in small windows. PumpIconv is
// the one place that knows all this: it calls iconv again until all input is
// consumed, handing each stop to the caller's substitution and each chunk of
// output to the caller.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "platform/NamedCharset.h"
#include "platform/Utf16.h"

namespace RESTClient::platform {
namespace {

// UTF-16 in this machine's byte order, without a byte-order mark.
constexpr const char* kNativeUtf16 =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

class Converter {
 public:
  Converter(const char* to, const char* from) noexcept : handle_(iconv_open(to, from)) {}
  ~Converter() {
    if (IsOpen()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool IsOpen() const noexcept { return handle_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const noexcept { return handle_; }

 private:
  iconv_t handle_;
};

enum class Stop { kInvalid, kIncomplete };

constexpr size_t kChunkBytes = 4096;
// Longer than any character of any charset, and short enough that a text full
// of unconvertible characters still converts in linear time.
constexpr size_t kInputWindowBytes = 256;

// Converts through `chunk` (kChunkBytes). `emit(count)` takes the bytes
// converted into the chunk and returns false to abandon the conversion;
// `substitute(remaining, stop)` writes the stand-in for the input iconv
// stopped at, `remaining` bytes before the end, and returns how many input
// bytes it covers (at least 1), or 0 to abandon.
template <typename Emit, typename Substitute>
bool PumpIconv(iconv_t converter, const char* input, size_t inputSize, char* chunk, Emit emit,
               Substitute substitute) noexcept {
  char* in = const_cast<char*>(input);
  size_t inLeft = inputSize;
  while (true) {
    char* out = chunk;
    size_t outLeft = kChunkBytes;
    if (inLeft == 0) {
      // One last call writes out any pending shift state.
      if (iconv(converter, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
        return false;
      }
      return out == chunk || emit(static_cast<size_t>(out - chunk));
    }
    const bool lastWindow = inLeft <= kInputWindowBytes;
    const size_t window = lastWindow ? inLeft : kInputWindowBytes;
    size_t windowLeft = window;
    const size_t result = iconv(converter, &in, &windowLeft, &out, &outLeft);
    const int error = result == static_cast<size_t>(-1) ? errno : 0;
    const size_t consumed = window - windowLeft;
    const size_t produced = kChunkBytes - outLeft;
    inLeft -= consumed;
    if (produced > 0 && !emit(produced)) return false;

    if (error == EILSEQ || (error == EINVAL && lastWindow)) {
      const size_t covered =
          substitute(inLeft, error == EINVAL ? Stop::kIncomplete : Stop::kInvalid);
      if (covered == 0 || covered > inLeft) return false;
      in += covered;
      inLeft -= covered;
    } else if (error == 0 || error == EINVAL || error == E2BIG) {
      // The window is done, ends inside a character that the next window
      // completes, or the chunk is full: go on while it advances.
      if (consumed == 0 && produced == 0) return false;
    } else {
      return false;
    }
  }
}

}  // namespace

bool DecodeNamedCharset(const char* charset, const uint8_t* bytes, size_t byteCount,
                        TextOutput<char16_t>& output) noexcept {
  Converter converter(kNativeUtf16, charset);
  if (!converter.IsOpen()) return false;
  char16_t chunk[kChunkBytes / sizeof(char16_t)];
  auto emit = [&](size_t size) noexcept { return output.PutAll(chunk, size / sizeof(char16_t)); };
  auto substitute = [&](size_t remaining, Stop stop) noexcept -> size_t {
    if (!output.Put(u'\uFFFD')) return 0;
    return stop == Stop::kIncomplete ? remaining : 1;
  };
  return PumpIconv(converter.Handle(), reinterpret_cast<const char*>(bytes), byteCount,
                   reinterpret_cast<char*>(chunk), emit, substitute) &&
         !output.Failed();
}

bool EncodeNamedCharset(const char* charset, const char16_t* units, size_t unitCount,
                        char defaultChar, TextOutput<char>& output, bool* replaced) noexcept {
  Converter converter(charset, kNativeUtf16);
  if (!converter.IsOpen()) return false;
  char chunk[kChunkBytes];
  auto emit = [&](size_t size) noexcept { return output.PutAll(chunk, size); };
  auto substitute = [&](size_t remaining, Stop) noexcept -> size_t {
    if (!output.Put(defaultChar)) return 0;
    if (replaced != nullptr) *replaced = true;
    const size_t position = unitCount - remaining / sizeof(char16_t);
    return CharacterLength(units, unitCount, position) * sizeof(char16_t);
  };
  return PumpIconv(converter.Handle(), reinterpret_cast<const char*>(units),
                   unitCount * sizeof(char16_t), chunk, emit, substitute) &&
         !output.Failed();
}

}  // namespace RESTClient::platform
