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
#include <vector>

#include "module/text/CharsetConversion.h"
#include "restclient/SharedRuntime.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"
#include "text/Utf8Encode.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 12;

// Charsets whose conversions the expectations below describe: the Unicode
// forms (byte order marks included) and charsets without shift state or
// composition, in which a character converts the same alone as in a text.
constexpr const char* kPlainCharsets[] = {
    "UTF-8",      "UTF-16LE",    "UTF-16BE",     "UTF-32LE",     "UTF-32BE", "ISO-8859-1",
    "ISO-8859-2", "ISO-8859-15", "WINDOWS-1252", "WINDOWS-1251", "CP437",    "KOI8-R",
    "SHIFT_JIS",  "EUC-JP",      "GBK",          "GB18030",      "BIG5",     "EUC-KR",
    "ASCII",      "utf-8",       "latin1",       "UTF-16",       "UTF-32",   "UCS-2",
    "UCS-4",      "UCS-2LE",     "UCS-4BE",      "utf16be"};
// Charsets the module is only required to survive: stateful ones and ones
// that compose, and names that are no charset or no plain name.
constexpr const char* kOtherCharsets[] = {"UTF-7",    "ISO-2022-JP",     "CP1255",
                                          "TCVN",     "NO-SUCH-CHARSET", "\"UTF-8\"",
                                          "UTF-8; x", "UTF-8//IGNORE",   ""};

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

std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return upper;
}

// A Unicode form: its unit size (1 for UTF-8), whether byte order marks
// choose the order (big-endian until one does), the order otherwise, the
// largest value it carries, and whether it writes a mark before its text.
struct Form {
  size_t width;
  bool marked;
  bool little;
  bool pairs;  // UTF-16: surrogate pairs
  uint32_t most;
  bool writesMark = false;
};

std::optional<Form> FindForm(std::string_view name) {
  const std::string upper = Upper(name);
  if (upper == "UTF-8") return Form{1, false, false, false, 0x10FFFF};
  if (upper == "UTF-16") return Form{2, true, false, true, 0x10FFFF, true};
  if (upper == "UTF-16LE") return Form{2, false, true, true, 0x10FFFF};
  if (upper == "UTF-16BE" || upper == "UTF16BE") return Form{2, false, false, true, 0x10FFFF};
  if (upper == "UCS-2") return Form{2, true, false, false, 0xFFFF};
  if (upper == "UCS-2LE") return Form{2, false, true, false, 0xFFFF};
  if (upper == "UTF-32") return Form{4, true, false, false, 0x10FFFF, true};
  if (upper == "UTF-32LE") return Form{4, false, true, false, 0x10FFFF};
  if (upper == "UTF-32BE") return Form{4, false, false, false, 0x10FFFF};
  if (upper == "UCS-4") return Form{4, true, false, false, 0x7FFFFFFF};
  if (upper == "UCS-4BE") return Form{4, false, false, false, 0x7FFFFFFF};
  return std::nullopt;
}

bool IsSurrogate(uint32_t point) {
  return point >= 0xD800 && point <= 0xDFFF;
}

// Decoded characters, or the error that ends the decoding (EINVAL: the input
// ends inside a character) with the characters before it.
struct Characters {
  int32_t result = 0;
  std::vector<uint32_t> points;
};

// UTF-8 by its table of well-formed sequences (RFC 3629): a byte that cannot
// continue what it is in is skipped alone; a valid beginning that the input
// ends is incomplete.
Characters DecodeUtf8(std::string_view input) {
  Characters decoded;
  size_t at = 0;
  while (at < input.size()) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[at + i]); };
    const uint8_t lead = byte(0);
    size_t length = lead < 0x80   ? 1
                    : lead < 0xC2 ? 0
                    : lead < 0xE0 ? 2
                    : lead < 0xF0 ? 3
                    : lead < 0xF5 ? 4
                                  : 0;
    if (length == 0) {
      ++at;
      continue;
    }
    uint8_t least = 0x80, most = 0xBF;
    if (lead == 0xE0) least = 0xA0;
    if (lead == 0xED) most = 0x9F;
    if (lead == 0xF0) least = 0x90;
    if (lead == 0xF4) most = 0x8F;
    size_t good = 1;
    while (good < length && at + good < input.size()) {
      const uint8_t next = byte(good);
      const bool fits = good == 1 ? next >= least && next <= most : next >= 0x80 && next <= 0xBF;
      if (!fits) break;
      ++good;
    }
    if (good == length) {
      uint32_t point = length == 1 ? lead : lead & (0x7Fu >> length);
      for (size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3F);
      decoded.points.push_back(point);
      at += length;
    } else if (at + good == input.size()) {
      decoded.result = EINVAL;
      return decoded;
    } else {
      ++at;
    }
  }
  return decoded;
}

uint32_t ReadUnit(std::string_view input, size_t at, size_t width, bool little) {
  uint32_t unit = 0;
  for (size_t i = 0; i < width; ++i) {
    const auto byte = static_cast<uint8_t>(input[at + (little ? width - 1 - i : i)]);
    unit = (unit << 8) | byte;
  }
  return unit;
}

// The 16- and 32-bit forms: an invalid unit is skipped whole (a lone
// surrogate, a surrogate in UCS-2, a value past the form's largest or a
// surrogate in UTF-32); in a marked form U+FEFF is no character and its
// swapped form turns the order around, wherever they stand.
Characters DecodeUnits(const Form& form, std::string_view input) {
  Characters decoded;
  bool little = form.little;
  const uint32_t swapped = form.width == 2 ? 0xFFFE : 0xFFFE0000;
  size_t at = 0;
  while (at < input.size()) {
    if (input.size() - at < form.width) {
      decoded.result = EINVAL;
      return decoded;
    }
    const uint32_t unit = ReadUnit(input, at, form.width, little);
    at += form.width;
    if (form.marked && unit == 0xFEFF) continue;
    if (form.marked && unit == swapped) {
      little = !little;
      continue;
    }
    if (form.pairs && unit >= 0xD800 && unit <= 0xDBFF) {
      if (input.size() - at < 2) {
        decoded.result = EINVAL;
        return decoded;
      }
      const uint32_t low = ReadUnit(input, at, 2, little);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        decoded.points.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        at += 2;
      }
      continue;
    }
    const bool valid = unit <= form.most && (form.most > 0x10FFFF || !IsSurrogate(unit));
    if (valid) decoded.points.push_back(unit);
  }
  return decoded;
}

// Any other charset, one character at a time through raw iconv: the
// shortest prefix that converts is a character; input that iconv calls
// invalid is skipped a byte at a time; input still incomplete at the end is
// incomplete.
Characters DecodeWithIconv(const char* from, std::string_view input) {
  Characters decoded;
  const iconv_t converter = iconv_open("UTF-32LE", from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return {EILSEQ, {}};
  size_t at = 0;
  while (at < input.size()) {
    size_t length = 1;
    bool converted = false;
    for (; at + length <= input.size(); ++length) {
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      char* in = const_cast<char*>(input.data() + at);
      size_t inLeft = length;
      char out[64];
      char* outAt = out;
      size_t outLeft = sizeof out;
      const size_t result = iconv(converter, &in, &inLeft, &outAt, &outLeft);
      if (result != static_cast<size_t>(-1) && inLeft == 0) {
        for (char* p = out; p + 4 <= outAt; p += 4) {
          decoded.points.push_back(ReadUnit(std::string_view(p, 4), 0, 4, true));
        }
        converted = true;
        break;
      }
      if (result == static_cast<size_t>(-1) && errno == EILSEQ) break;
    }
    if (converted) {
      at += length;
    } else if (at + length > input.size()) {
      decoded.result = EINVAL;
      break;
    } else {
      ++at;
    }
  }
  iconv_close(converter);
  return decoded;
}

// The bytes of one character in a Unicode form, or none where the form
// cannot hold it (a value past its largest, a surrogate, and U+FFFE in the
// marked 16-bit forms, which would read back as a swapped mark).
std::string EncodeUnit(const Form& form, uint32_t point) {
  std::string bytes;
  if (point > form.most || (form.most <= 0x10FFFF && IsSurrogate(point))) return bytes;
  if (form.width == 2 && form.marked && point == 0xFFFE) return bytes;
  const auto put = [&](uint32_t unit, size_t width) {
    for (size_t i = 0; i < width; ++i) {
      const size_t shift = 8 * (form.little ? i : width - 1 - i);
      bytes += static_cast<char>(unit >> shift);
    }
  };
  if (form.width == 1) {
    text::AppendUtf8(bytes, point);
  } else if (form.pairs && point >= 0x10000) {
    put(0xD800 + ((point - 0x10000) >> 10), 2);
    put(0xDC00 + ((point - 0x10000) & 0x3FF), 2);
  } else {
    put(point, form.width);
  }
  return bytes;
}

// The expected result of ConvertCharset(from, to, input) for charsets of
// kPlainCharsets, as GNU libiconv's "//IGNORE" converts: invalid input is
// skipped (4 bytes in UTF-32 and UCS-4, 2 in UTF-16 and UCS-2, 1 elsewhere),
// input cut short at the end gives EINVAL; each character then goes into
// the target on its own, and one the target cannot represent is left out.
// UTF-16 and UTF-32 without an order write a big-endian mark before their
// first character. More than 5 × the input + 1 bytes gives E2BIG, also when
// the input then ends inside a character.
Outcome Expected(const char* from, const char* to, std::string_view input) {
  if (input.empty()) return {-1, {}};
  if (std::strlen(to) + sizeof "//IGNORE" > kConverterSpecificationSize) return {-1, {}};
  const std::optional<Form> sourceForm = FindForm(from);
  const Characters characters = !sourceForm              ? DecodeWithIconv(from, input)
                                : sourceForm->width == 1 ? DecodeUtf8(input)
                                                         : DecodeUnits(*sourceForm, input);
  if (characters.result == EILSEQ) return {EILSEQ, {}};
  const std::optional<Form> targetForm = FindForm(to);
  const iconv_t converter = targetForm ? reinterpret_cast<iconv_t>(-1) : iconv_open(to, "UTF-32LE");
  if (!targetForm && converter == reinterpret_cast<iconv_t>(-1)) return {EILSEQ, {}};
  Outcome expected{0, {}};
  const bool marks = targetForm && targetForm->writesMark;
  for (const uint32_t point : characters.points) {
    std::string bytes;
    if (targetForm) {
      bytes = EncodeUnit(*targetForm, point);
    } else {
      const char unit[4] = {static_cast<char>(point), static_cast<char>(point >> 8),
                            static_cast<char>(point >> 16), static_cast<char>(point >> 24)};
      char* in = const_cast<char*>(unit);
      size_t inLeft = 4;
      char out[32];
      char* outAt = out;
      size_t outLeft = sizeof out;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      if (iconv(converter, &in, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1)) {
        bytes.assign(out, sizeof out - outLeft);
      }
    }
    if (marks && expected.bytes.empty() && !bytes.empty()) {
      expected.bytes = EncodeUnit(*targetForm, 0xFEFF);
    }
    expected.bytes += bytes;
  }
  if (!targetForm) iconv_close(converter);
  if (expected.bytes.size() > 5 * input.size() + 1) return {E2BIG, {}};
  if (characters.result != 0) return {characters.result, {}};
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
