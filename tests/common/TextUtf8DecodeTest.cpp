#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "text/Utf8Decode.h"

namespace RESTClient::text {
namespace {

using namespace std::string_view_literals;

struct DecodeRow {
  std::string_view bytes;
  std::u16string_view replaced;  // each maximal subpart as one U+FFFD
  bool wellFormed;
};

// Hostile inputs: every kind of ill-formed sequence at the start, the middle
// and the end, and the bounds of well-formed ones.
const DecodeRow kRows[] = {
    {"", u"", true},
    {"plain ASCII text, longer than a block", u"plain ASCII text, longer than a block", true},
    {"\x00\x7F"sv, u"\u0000\u007F"sv, true},
    {"\xC2\x80\xDF\xBF", u"\u0080\u07FF", true},
    {"\xE0\xA0\x80\xEF\xBF\xBF", u"\u0800\uFFFF", true},
    {"\xED\x9F\xBF\xEE\x80\x80", u"\uD7FF\uE000", true},
    {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", u"\U00010000\U0010FFFF", true},
    {"\xEF\xBB\xBFmark", u"\uFEFFmark", true},
    // Bytes that start nothing.
    {"\x80", u"\uFFFD", false},
    {"\xBF\x80", u"\uFFFD\uFFFD", false},
    {"\xC0\x80", u"\uFFFD\uFFFD", false},  // overlong NUL
    {"\xC1\xBF", u"\uFFFD\uFFFD", false},
    {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"\xFE\xFF", u"\uFFFD\uFFFD", false},
    // Overlong forms, surrogates and points above U+10FFFF: the lead alone.
    {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xE0\x9F\xBF", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xED\xBF\xBF", u"\uFFFD\uFFFD\uFFFD", false},
    {"\xED\xA0\xBD\xED\xB2\x8B", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", false},  // CESU-8
    {"\xF0\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    // Sequences cut short: the prefix is one maximal subpart.
    {"\xC2", u"\uFFFD", false},
    {"\xC2z", u"\uFFFDz", false},
    {"\xE1\x80", u"\uFFFD", false},
    {"\xE1\x80z", u"\uFFFDz", false},
    {"\xE0\xA0", u"\uFFFD", false},
    {"\xF0\x90\x80", u"\uFFFD", false},
    {"\xF1\x80\x80z", u"\uFFFDz", false},
    {"\xF4\x8F\xBF", u"\uFFFD", false},
    {"\xE1\x80\xE1\x80\x80", u"\uFFFD\u1000", false},
    {"\xF0\x90\xC2\x80", u"\uFFFD\u0080", false},
    // The example of the Unicode standard (3.9, U+FFFD substitution).
    {"\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd", false},
    // Ill-formed bytes after a block of ASCII, and ASCII after them.
    {"0123456789abcdef\x80", u"0123456789abcdef\uFFFD", false},
    {"\xFF"
     "0123456789abcdef",
     u"\uFFFD0123456789abcdef", false},
    {"01234567\xE2\x82\xAC"
     "89abcdef\xF0\x9F\x91\x8B",
     u"01234567\u20AC89abcdef\U0001F44B", true},
    {"0123456\xE2\x82"
     "89abcdef",
     u"0123456\uFFFD89abcdef", false},
};

std::u16string Replaced(std::string_view bytes) {
  return Utf16FromUtf8(bytes);
}

TEST(Utf8Decode, ReplacingModeGivesOneReplacementPerMaximalSubpart) {
  for (const DecodeRow& row : kRows) {
    EXPECT_EQ(Replaced(row.bytes), row.replaced) << testing::PrintToString(row.bytes);
  }
}

TEST(Utf8Decode, StrictModeRefusesEveryIllFormedInput) {
  for (const DecodeRow& row : kRows) {
    const std::optional<std::u16string> strict = Utf16FromWellFormedUtf8(row.bytes);
    EXPECT_EQ(strict.has_value(), row.wellFormed) << testing::PrintToString(row.bytes);
    if (strict) {
      EXPECT_EQ(*strict, row.replaced);
    }
    std::u16string appended = u"kept";
    EXPECT_EQ(AppendUtf16FromUtf8(row.bytes, IllFormed::kRefuse, appended), row.wellFormed);
    EXPECT_EQ(appended, row.wellFormed ? u"kept" + std::u16string(row.replaced) : u"kept");
  }
}

TEST(Utf8Decode, AppendsAfterWhatIsThere) {
  std::u16string out = u"\U0001F44B";
  EXPECT_TRUE(AppendUtf16FromUtf8("\x80z", IllFormed::kReplace, out));
  EXPECT_EQ(out, u"\U0001F44B\uFFFDz");
}

// The platform layer's UTF-8 decoder on Linux is ours: a U+FFFD per maximal
// subpart, as the text library. On Windows the layer is the system itself,
// whose count of replacements for some ill-formed sequences differs (Wine
// gives two for a three-byte encoded surrogate, where the table has three),
// so there the table above is the reference.
#if !defined(_WIN32)
std::u16string PlatformDecode(std::string_view bytes) {
  if (bytes.empty()) return u"";
  const auto count = static_cast<int32_t>(bytes.size());
  const int32_t needed =
      platform::MultiByteToWideChar(platform::kCodePageUtf8, 0, bytes.data(), count, nullptr, 0);
  std::u16string units(static_cast<size_t>(needed), u'\0');
  const int32_t written = platform::MultiByteToWideChar(platform::kCodePageUtf8, 0, bytes.data(),
                                                        count, units.data(), needed);
  EXPECT_EQ(written, needed);
  return units;
}

TEST(Utf8Decode, ReplacingModeMatchesThePlatformDecoderOnTheTable) {
  for (const DecodeRow& row : kRows) {
    EXPECT_EQ(Replaced(row.bytes), PlatformDecode(row.bytes)) << testing::PrintToString(row.bytes);
  }
}

TEST(Utf8Decode, ReplacingModeMatchesThePlatformDecoderOnEveryShortSequence) {
  // Every one- and two-byte input, and every three-byte input whose bytes
  // come from the values where the rules change.
  const uint8_t edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                           0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                           0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF};
  std::vector<std::string> inputs;
  for (int a = 0; a < 256; ++a) {
    inputs.push_back(std::string(1, static_cast<char>(a)));
    for (int b = 0; b < 256; ++b) {
      inputs.push_back(std::string{static_cast<char>(a), static_cast<char>(b)});
    }
  }
  for (uint8_t a : edges) {
    for (uint8_t b : edges) {
      for (uint8_t c : edges) {
        for (uint8_t d : {uint8_t{0x80}, uint8_t{0xBF}, uint8_t{0x41}}) {
          inputs.push_back(std::string{static_cast<char>(a), static_cast<char>(b),
                                       static_cast<char>(c), static_cast<char>(d)});
        }
      }
    }
  }
  size_t mismatches = 0;
  for (const std::string& input : inputs) {
    if (Replaced(input) != PlatformDecode(input) && ++mismatches <= 10) {
      ADD_FAILURE() << testing::PrintToString(input);
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(Utf8Decode, ReplacingModeMatchesThePlatformDecoderOnLongMixedText) {
  // The table's rows one after the other, many times: sequences cut by the
  // platform decoder's chunk bounds and every alignment of the ASCII blocks.
  std::string bytes;
  for (int round = 0; bytes.size() < 20000; ++round) {
    for (const DecodeRow& row : kRows) {
      bytes += row.bytes;
      bytes.append(static_cast<size_t>(round % 9), 'x');
    }
  }
  for (size_t cut : {size_t{1}, size_t{2}, size_t{3}, size_t{2047}, size_t{2049}}) {
    const std::string_view part = std::string_view(bytes).substr(cut);
    EXPECT_EQ(Replaced(part), PlatformDecode(part)) << cut;
  }
  EXPECT_EQ(Replaced(bytes), PlatformDecode(bytes));
}
#endif  // !defined(_WIN32)

}  // namespace
}  // namespace RESTClient::text
