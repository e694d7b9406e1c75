// ConvertCharset on the C library's iconv.
//
// The module relies on GNU libiconv's "//IGNORE": characters that the target
// cannot represent are dropped and the call succeeds, while an invalid input
// sequence is still an error. glibc's iconv differs: with "//IGNORE" it
// reports EILSEQ even after converting everything, stops early on long inputs,
// and skips invalid input silently. So the target is opened without the
// suffix and the dropping is done here, in DropUnconvertible, the one place
// that adapts iconv.
#include "restclient/text/CharsetConversion.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {

constexpr char kIgnoreSuffix[] = "//IGNORE";
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

struct Converter {
  iconv_t handle = kNoConverter;
  Converter(const char* target, const char* source) : handle(iconv_open(target, source)) {}
  ~Converter() {
    if (handle != kNoConverter) iconv_close(handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Opened() const { return handle != kNoConverter; }
};

// The length of the source character at `input`, found by decoding it with
// `probe` (source -> UTF-32); 0 with `error` set when it is invalid (EILSEQ)
// or incomplete (EINVAL).
size_t SourceCharacterLength(const Converter& probe, char* input, size_t inputLeft, int& error) {
  if (!probe.Opened()) {
    error = EILSEQ;
    return 0;
  }
  // Widen the window one byte at a time until one character converts: that
  // consumes exactly the character and nothing behind it.
  constexpr size_t kLongestCharacter = 16;
  for (size_t length = 1; length <= inputLeft && length <= kLongestCharacter; ++length) {
    iconv(probe.handle, nullptr, nullptr, nullptr, nullptr);
    char* in = input;
    size_t inLeft = length;
    char wide[64];
    char* out = wide;
    size_t outLeft = sizeof(wide);
    const size_t result = iconv(probe.handle, &in, &inLeft, &out, &outLeft);
    if (result != static_cast<size_t>(-1) && inLeft == 0) return length;
    if (result == static_cast<size_t>(-1) && errno == EILSEQ) {
      error = EILSEQ;
      return 0;
    }
  }
  error = inputLeft <= kLongestCharacter ? EINVAL : EILSEQ;
  return 0;
}

// Converts all of the input, dropping each character that the target cannot
// represent. 0, or the error that ends the conversion.
int DropUnconvertible(iconv_t converter, const char* sourceCharset, char* input, size_t inputLeft,
                      char*& output, size_t& outputLeft) {
  std::optional<Converter> probe;  // opened at the first character to drop
  while (true) {
    const size_t result = iconv(converter, &input, &inputLeft, &output, &outputLeft);
    if (result != static_cast<size_t>(-1)) break;
    if (errno != EILSEQ) return errno;
    // EILSEQ means either input that is invalid in the source charset (an
    // error) or a valid character without a counterpart in the target (dropped).
    if (!probe) probe.emplace("UTF-32LE", sourceCharset);
    int error = 0;
    const size_t length = SourceCharacterLength(*probe, input, inputLeft, error);
    if (length == 0) return error;
    input += length;
    inputLeft -= length;
  }
  // Back to the initial shift state, for stateful targets.
  if (iconv(converter, nullptr, nullptr, &output, &outputLeft) == static_cast<size_t>(-1)) {
    return errno;
  }
  return 0;
}

// glibc's iconv_open drops the characters of a name that no charset name
// uses (blanks, quotes, ';' and more), so "\"UTF-8\"" or "UTF-8; x" would open
// as UTF-8. Such names name no charset; they are refused as unknown.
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

}  // namespace

int32_t ConvertCharset(const char* sourceCharset, const char* targetCharset, const uint8_t* input,
                       uint32_t inputLength, uint8_t** output, uint32_t* outputLength) noexcept {
  if (input == nullptr || inputLength == 0) return -1;
  if (sourceCharset == nullptr || targetCharset == nullptr) return -1;
  if (std::strlen(targetCharset) + sizeof(kIgnoreSuffix) > kConverterSpecificationSize) {
    return -1;
  }
  if (inputLength > (UINT32_MAX - 1) / 5) return -1;
  const uint32_t capacity = 5 * inputLength + 1;
  auto* buffer = static_cast<uint8_t*>(ShrAllocate(capacity));
  if (buffer == nullptr) return -1;

  int32_t status = EILSEQ;
  if (IsPlainCharsetName(targetCharset) && IsPlainCharsetName(sourceCharset)) {
    Converter converter(targetCharset, sourceCharset);
    if (converter.Opened()) {
      iconv(converter.handle, nullptr, nullptr, nullptr, nullptr);
      char* out = reinterpret_cast<char*>(buffer);
      size_t outLeft = capacity;
      // iconv never writes through its input pointer; it only advances it.
      status = DropUnconvertible(converter.handle, sourceCharset,
                                 const_cast<char*>(reinterpret_cast<const char*>(input)),
                                 inputLength, out, outLeft);
      if (status == 0) {
        *outputLength = static_cast<uint32_t>(capacity - outLeft);
        // Zero the rest, not the whole block: that would touch every page
        // of a block five times the input twice.
        std::memset(out, 0, outLeft);
      }
    }
  }
  if (status != 0) {
    ShrRelease(buffer);
    return status;
  }
  *output = buffer;
  return 0;
}

}  // namespace RESTClient
