// DecodeText with each TextEncoding (and numbers outside them) and
// DecodeDetectedText, on any bytes. Checked for every input:
// - a result above 0 comes with a text of exactly that many units and a NUL
//   after them, and any other result with no text;
// - the text is well-formed UTF-16 (every decoding promises it: invalid
//   UTF-8 and lone low surrogates become U+FFFD, a broken pair fails);
// - the text and the result agree with a plain reference decoder written
//   here from TextDecoding.h, for every encoding; the ANSI code page is
//   Windows-1252, as for a process that never set a locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "module/text/TextDecoding.h"
#include "restclient/SharedRuntime.h"
#include "restclient/TextEncoding.h"
#include "support/FuzzCheck.h"
#include "support/FuzzInput.h"

namespace {

using namespace RESTClient;

constexpr size_t kMaxInput = 1 << 16;
constexpr char16_t kReplacement = 0xFFFD;
constexpr char16_t kByteOrderMark = 0xFEFF;

struct Expected {
  int32_t result = -1;  // units, or a failure
  std::u16string text;
};

Expected Failure(int32_t result) {
  return {result, {}};
}

Expected Text(std::u16string text) {
  if (text.empty()) return Failure(-1);
  return {static_cast<int32_t>(text.size()), std::move(text)};
}

void AppendCodePoint(std::u16string& text, uint32_t codePoint) {
  if (codePoint < 0x10000) {
    text.push_back(static_cast<char16_t>(codePoint));
  } else {
    codePoint -= 0x10000;
    text.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    text.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
  }
}

// UTF-8 with each maximal subpart of an ill-formed sequence as one U+FFFD
// (Unicode 15, 3.9, table 3-7 for the well-formed byte sequences).
std::u16string ReferenceUtf8(std::string_view bytes) {
  std::u16string text;
  size_t at = 0;
  while (at < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[at]);
    if (lead < 0x80) {
      text.push_back(lead);
      ++at;
      continue;
    }
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;  // the range of the second byte
    uint32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      codePoint = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      codePoint = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      text.push_back(kReplacement);
      ++at;
      continue;
    }
    size_t taken = 1;
    for (; taken < length && at + taken < bytes.size(); ++taken) {
      const auto next = static_cast<uint8_t>(bytes[at + taken]);
      const uint8_t from = taken == 1 ? low : 0x80;
      const uint8_t to = taken == 1 ? high : 0xBF;
      if (next < from || next > to) break;
      codePoint = codePoint << 6 | (next & 0x3F);
    }
    if (taken == length) {
      AppendCodePoint(text, codePoint);
    } else {
      text.push_back(kReplacement);  // the maximal subpart
    }
    at += taken;
  }
  return text;
}

// Windows-1252: 0x80-0x9F as the code page has them, the five it leaves
// out as the C1 controls of the same value; every other byte as itself.
char16_t Windows1252(uint8_t byte) {
  static constexpr char16_t kHigh[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
      0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
      0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

Expected ReferenceAnsi(std::string_view bytes) {
  if (!bytes.empty() && bytes.front() == '?') bytes.remove_prefix(1);
  std::u16string decoded;
  for (char byte : bytes) decoded.push_back(Windows1252(static_cast<uint8_t>(byte)));
  if (decoded.empty()) return Failure(-1);
  const auto count = static_cast<int32_t>(decoded.size());
  const auto lowByte = static_cast<uint8_t>(decoded.front() & 0xFF);
  if (lowByte != 0xFF && lowByte != 0xFE) decoded.insert(decoded.begin(), kByteOrderMark);
  // The count leaves the mark out; the text holds it.
  return {count, decoded};
}

Expected ReferenceUtf16(std::string_view bytes, bool bigEndian) {
  const size_t count = bytes.size() / 2;
  const auto unitAt = [&](size_t i) {
    const auto first = static_cast<uint8_t>(bytes[2 * i]);
    const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
  };
  std::u16string text;
  for (size_t i = 0; i < count; ++i) {
    const char16_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == count) {
        if (bigEndian) return Failure(kDecodeBrokenSurrogate);
        break;
      }
      const char16_t next = unitAt(i + 1);
      if (next < 0xDC00 || next > 0xDFFF) return Failure(kDecodeBrokenSurrogate);
      text.push_back(unit);
      text.push_back(next);
      ++i;
    } else {
      text.push_back(unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : unit);
    }
  }
  return Text(text);
}

Expected Reference(std::string_view bytes, int32_t encoding) {
  if (bytes.empty()) return Failure(-1);
  switch (encoding) {
    case EncodingAnsi:
      return ReferenceAnsi(bytes);
    case EncodingUtf8:
      return Text(ReferenceUtf8(bytes));
    case EncodingUtf16Le:
      return ReferenceUtf16(bytes, false);
    case EncodingUtf16Be:
      return ReferenceUtf16(bytes, true);
    default:
      return Failure(-1);
  }
}

int32_t ReferenceDetection(std::string_view bytes) {
  const auto startsWith = [&](std::string_view signature) { return bytes.starts_with(signature); };
  using namespace std::string_view_literals;
  if (startsWith("<?xm"sv)) return EncodingUtf8;
  if (startsWith("<\0?\0"sv)) return EncodingUtf16Le;
  if (startsWith("\0<\0?"sv)) return EncodingUtf16Be;
  if (startsWith("\xEF\xBB\xBF"sv)) return EncodingUtf8;
  if (startsWith("\xFE\xFF"sv)) return EncodingUtf16Be;
  if (startsWith("\xFF\xFE"sv)) return EncodingUtf16Le;
  return EncodingUtf8;
}

bool WellFormed(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    }
  }
  return true;
}

// The module's decoding checked against the reference; the text it gave.
void Check(int32_t result, char16_t* text, const Expected& expected) {
  FUZZ_CHECK(result == expected.result);
  if (result <= 0) {
    FUZZ_CHECK(text == nullptr);
    return;
  }
  FUZZ_CHECK(text != nullptr);
  const std::u16string_view decoded(text, expected.text.size());
  FUZZ_CHECK(text[expected.text.size()] == 0);
  FUZZ_CHECK(decoded == expected.text);
  FUZZ_CHECK(WellFormed(decoded));
  ShrRelease(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  fuzz::FuzzInput input(data, size);
  // Mostly the four encodings; now and then a number outside them.
  const uint32_t choice = input.choose(10);
  const int32_t encoding =
      choice < 8 ? static_cast<int32_t>(choice % 4) : static_cast<int32_t>(input.u32());
  const std::string_view bytes = input.rest();
  const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
  const auto length = static_cast<uint32_t>(bytes.size());

  char16_t* text = nullptr;
  const int32_t result = DecodeText(raw, length, encoding, &text);
  Check(result, text, Reference(bytes, encoding));

  char16_t* detected = nullptr;
  const int32_t detectedResult = DecodeDetectedText(raw, length, &detected);
  Check(detectedResult, detected, Reference(bytes, ReferenceDetection(bytes)));
  return 0;
}
