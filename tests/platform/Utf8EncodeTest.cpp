// Code page 65001 encoding: every sequence length, surrogate pairs, and
// unpaired surrogates wherever they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "Conversions.h"
#include "platform/CodePage.h"

namespace RESTClient::platform {
namespace {

using testing::EncodeUtf8Text;

// The units may be ill-formed UTF-16 on purpose. Lone surrogates are written as lists of units
// because a string literal cannot name them.
struct EncodeCase {
  const char* name;
  std::u16string units;
  std::string expected;
};

void PrintTo(const EncodeCase& encodeCase, std::ostream* os) {
  *os << encodeCase.name;
}

class Utf8Encode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(Utf8Encode, GivesExpectedBytes) {
  const EncodeCase& encodeCase = GetParam();
  // An empty result means failure and must stop the test before it is dereferenced below. The
  // bytes are compared as hex so that a mismatch can be read.
  const std::optional<std::string> encoded = EncodeUtf8Text(encodeCase.units);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(testing::HexBytes(*encoded), testing::HexBytes(encodeCase.expected));
}

constexpr char16_t kHigh = 0xD83D;  // high half of U+1F600
constexpr char16_t kLow = 0xDE00;   // low half of U+1F600
// U+FFFD in UTF-8, which is what each unpaired surrogate is expected to become.
const std::string kFffd = "\xEF\xBF\xBD";

// The cases lie at both ends of each multi-byte length. Two units make four bytes: U+1F600 less
// 0x10000 is 0xF600, whose upper ten bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
INSTANTIATE_TEST_SUITE_P(
    Characters, Utf8Encode,
    ::testing::Values(EncodeCase{"Ascii", u"Az~", "Az~"},
                      EncodeCase{"Nul", std::u16string(1, u'\0'), std::string(1, '\0')},
                      EncodeCase{"TwoByteFirst", u"\u0080", "\xC2\x80"},
                      EncodeCase{"TwoByteLast", u"\u07FF", "\xDF\xBF"},
                      EncodeCase{"ThreeByteFirst", u"\u0800", "\xE0\xA0\x80"},
                      EncodeCase{"ThreeByteEuro", u"\u20AC", "\xE2\x82\xAC"},
                      EncodeCase{"BeforeSurrogates", u"\uD7FF", "\xED\x9F\xBF"},
                      EncodeCase{"AfterSurrogates", u"\uE000", "\xEE\x80\x80"},
                      EncodeCase{"ThreeByteLast", u"\uFFFF", "\xEF\xBF\xBF"},
                      EncodeCase{"PairFirst", u"\U00010000", "\xF0\x90\x80\x80"},
                      EncodeCase{"PairEmoji", u"\U0001F600", "\xF0\x9F\x98\x80"},
                      EncodeCase{"PairLast", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"}),
    testing::CaseName<EncodeCase>);

// A high surrogate counts as paired only when a low one comes directly after it. In D83D D83D DE00
// the first unit is replaced, and the second must still be free to open the pair. Likewise the
// unit after a lone high surrogate must be encoded itself, as with the euro sign, and not be
// swallowed with it.
INSTANTIATE_TEST_SUITE_P(
    UnpairedSurrogates, Utf8Encode,
    ::testing::Values(
        EncodeCase{"HighAtStart", {kHigh, u'A'}, kFffd + "A"},
        EncodeCase{"HighInMiddle", {u'A', kHigh, u'B'}, "A" + kFffd + "B"},
        EncodeCase{"HighAtEnd", {u'A', kHigh}, "A" + kFffd},
        EncodeCase{"HighAlone", {kHigh}, kFffd},
        EncodeCase{"LowAtStart", {kLow, u'A'}, kFffd + "A"},
        EncodeCase{"LowInMiddle", {u'A', kLow, u'B'}, "A" + kFffd + "B"},
        EncodeCase{"LowAtEnd", {u'A', kLow}, "A" + kFffd},
        EncodeCase{"Reversed", {kLow, kHigh}, kFffd + kFffd},
        EncodeCase{"HighBeforePair", {kHigh, kHigh, kLow}, kFffd + "\xF0\x9F\x98\x80"},
        EncodeCase{"PairBeforeLow", {kHigh, kLow, kLow}, "\xF0\x9F\x98\x80" + kFffd},
        EncodeCase{"HighBeforeNonSurrogate", {kHigh, u'\u20AC'}, kFffd + "\xE2\x82\xAC"}),
    testing::CaseName<EncodeCase>);

// The encoder takes ASCII 8 units at a time; a pair or a lone surrogate must
// not be split or skipped wherever it falls.
TEST(Utf8EncodeFastPath, PairAndLoneSurrogateAtEveryAlignment) {
  // Only ASCII or the end of the text follows a piece below, so the lone high surrogate never
  // meets a low one by chance.
  const std::vector<std::pair<std::u16string, std::string>> pieces = {
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {std::u16string(1, kHigh), kFffd},
      {std::u16string(1, kLow), kFffd},
      {u"\u00E9", "\xC3\xA9"},
  };
  for (const auto& [units, bytes] : pieces) {
    // Covers each offset in a block of eight with up to three whole blocks ahead. At 7 and at 15
    // the pair has its halves in different blocks.
    for (size_t before = 0; before <= 24; ++before) {
      for (size_t after = 0; after <= 12; ++after) {
        std::string prefix;
        // The changing letters show a block written to the wrong place, which a run of one letter
        // would hide.
        for (size_t i = 0; i < before; ++i) prefix += static_cast<char>('a' + i % 26);
        const std::string suffix(after, 'Z');
        const std::u16string text = std::u16string(prefix.begin(), prefix.end()) + units +
                                    std::u16string(suffix.begin(), suffix.end());
        EXPECT_EQ(EncodeUtf8Text(text), prefix + bytes + suffix)
            << "after " << before << " and before " << after << " ASCII units";
      }
    }
  }
}

TEST(Utf8EncodeFastPath, PairSplitAcrossABlockBoundary) {
  // Seven ASCII units put the high half last in the first block of eight.
  const std::u16string text = u"abcdefg\U0001F600hijklmnop";
  // The high half is unit 7 and the low half is unit 8. Handling either block alone would see two
  // lone surrogates and give two replacements instead of one four-byte sequence.
  EXPECT_EQ(EncodeUtf8Text(text), "abcdefg\xF0\x9F\x98\x80hijklmnop");
}

}  // namespace
}  // namespace RESTClient::platform
