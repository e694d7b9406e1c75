// ConvertCharset against the C library's iconv, used raw. The input picks a
// source and a target charset (from lists, or names taken from the input)
// and the bytes to convert. Checked for every input: no crash or leak; the
// result is 0 or one of the documented failures; on success the block is
// 5 × the input + 1 bytes, zero after the bytes produced. For the listed
// charsets the result and the bytes must be what Expected() says; all that
// the module is held to lives in that one function (and its helpers), so
// that a change of the module's promises changes it alone.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "restclient/SharedRuntime.h"
#include "restclient/text/CharsetConversion.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 12;

// Charsets in which a character converts the same alone as in its text:
// no shift state, no byte order mark written or read, no composition. The
// expectations below hold for these.
constexpr const char* kPlainCharsets[] = {
    "UTF-8",      "UTF-16LE",    "UTF-16BE",     "UTF-32LE",     "UTF-32BE", "ISO-8859-1",
    "ISO-8859-2", "ISO-8859-15", "WINDOWS-1252", "WINDOWS-1251", "CP437",    "KOI8-R",
    "SHIFT_JIS",  "EUC-JP",      "GBK",          "GB18030",      "BIG5",     "EUC-KR",
    "ASCII",      "utf-8",       "latin1"};
// Charsets the module is only required to survive: stateful ones, ones with
// a byte order mark, and names that are no charset or no plain name.
constexpr const char* kOtherCharsets[] = {
    "UTF-16", "UTF-32",          "UCS-2",     "UTF-7",    "ISO-2022-JP",   "CP1255",
    "TCVN",   "NO-SUCH-CHARSET", "\"UTF-8\"", "UTF-8; x", "UTF-8//IGNORE", ""};

constexpr size_t kPlainCount = sizeof kPlainCharsets / sizeof kPlainCharsets[0];
constexpr size_t kOtherCount = sizeof kOtherCharsets / sizeof kOtherCharsets[0];

struct Outcome {
  int32_t result = -1;
  std::string bytes;  // on success
};

// --- What the module is held to -------------------------------------------

// glibc's iconv_open drops characters that no charset name uses, so a name
// holding them would open as another; the module refuses such names.
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '+' ||
                       c == '(' || c == ')';
    if (!plain) return false;
  }
  return true;
}

bool IsUtf8(std::string_view name) {
  return name == "UTF-8" || name == "utf-8";
}

// Raw iconv over all of `input`, nothing dropped: the bytes, or the error.
Outcome RawIconv(const char* to, const char* from, std::string_view input) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {EILSEQ, {}};
  std::string out(4 * input.size() + 16, '\0');
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char* outAt = out.data();
  size_t outLeft = out.size();
  Outcome outcome;
  if (iconv(converter, &in, &inLeft, &outAt, &outLeft) == static_cast<size_t>(-1)) {
    outcome.result = errno;
  } else {
    outcome.result = 0;
    out.resize(out.size() - outLeft);
    outcome.bytes = std::move(out);
  }
  iconv_close(converter);
  return outcome;
}

// The expected result of ConvertCharset(from, to, input) for charsets of
// kPlainCharsets: the input must decode in the source charset (an invalid
// sequence gives EILSEQ, one cut short at the end EINVAL); each character
// then goes into the target on its own, and one the target cannot represent
// is left out; more than 5 × the input + 1 bytes gives E2BIG.
Outcome Expected(const char* from, const char* to, std::string_view input) {
  if (input.empty()) return {-1, {}};
  if (std::strlen(to) + sizeof "//IGNORE" > kConverterSpecificationSize) return {-1, {}};
  if (!IsPlainName(from) || !IsPlainName(to)) return {EILSEQ, {}};
  // From UTF-8 to UTF-8 glibc checks less than its UTF-8 decoder does: code
  // points past U+10FFFF (F4 90 and up) go through. Every character then
  // converts, and the module has iconv's word; it never converts between
  // two charsets of which neither is UTF-16LE, so this pair is no path of
  // its own.
  if (IsUtf8(from) && IsUtf8(to)) return RawIconv(to, from, input);
  const Outcome characters = RawIconv("UTF-32LE", from, input);
  if (characters.result != 0) return characters;
  const iconv_t converter = iconv_open(to, "UTF-32LE");
  if (converter == reinterpret_cast<iconv_t>(-1)) return {EILSEQ, {}};
  Outcome expected{0, {}};
  for (size_t at = 0; at + 4 <= characters.bytes.size(); at += 4) {
    char* in = const_cast<char*>(characters.bytes.data() + at);
    size_t inLeft = 4;
    char out[32];
    char* outAt = out;
    size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1)) {
      expected.bytes.append(out, sizeof out - outLeft);
    }
  }
  iconv_close(converter);
  if (expected.bytes.size() > 5 * input.size() + 1) return {E2BIG, {}};
  return expected;
}

// --------------------------------------------------------------------------

Outcome Convert(const char* from, const char* to, std::string_view input) {
  uint8_t* output = nullptr;
  uint32_t length = 0;
  Outcome outcome;
  outcome.result = ConvertCharset(from, to, reinterpret_cast<const uint8_t*>(input.data()),
                                  static_cast<uint32_t>(input.size()), &output, &length);
  if (outcome.result == 0) {
    FUZZ_CHECK(output != nullptr);
    const size_t capacity = 5 * input.size() + 1;
    FUZZ_CHECK(length <= capacity);
    for (size_t i = length; i < capacity; ++i) FUZZ_CHECK(output[i] == 0);
    outcome.bytes.assign(reinterpret_cast<const char*>(output), length);
    ShrRelease(output);
  } else {
    FUZZ_CHECK(output == nullptr && length == 0);
    FUZZ_CHECK(outcome.result == -1 || outcome.result == EILSEQ || outcome.result == EINVAL ||
               outcome.result == E2BIG);
  }
  return outcome;
}

// A charset name: from the plain list, from the others, or from the input.
std::string PickCharset(fuzz::FuzzInput& input, bool& plain) {
  const uint32_t choice = input.choose(static_cast<uint32_t>(kPlainCount + kOtherCount + 1));
  plain = choice < kPlainCount;
  if (plain) return kPlainCharsets[choice];
  if (choice < kPlainCount + kOtherCount) return kOtherCharsets[choice - kPlainCount];
  const std::string_view name = input.piece();
  return std::string(name.substr(0, name.find('\0')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzz::FuzzInput input(data, size);
  bool plainSource = false;
  bool plainTarget = false;
  const std::string from = PickCharset(input, plainSource);
  const std::string to = PickCharset(input, plainTarget);
  const std::string_view bytes = input.rest();

  const Outcome converted = Convert(from.c_str(), to.c_str(), bytes);
  if (plainSource && plainTarget) {
    const Outcome expected = Expected(from.c_str(), to.c_str(), bytes);
    FUZZ_CHECK(converted.result == expected.result);
    FUZZ_CHECK(converted.bytes == expected.bytes);
  } else if (!bytes.empty() && (!IsPlainName(from) || !IsPlainName(to)) &&
             to.size() + sizeof "//IGNORE" <= kConverterSpecificationSize) {
    FUZZ_CHECK(converted.result == EILSEQ);
  }
  return 0;
}
