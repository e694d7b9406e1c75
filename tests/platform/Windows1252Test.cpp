// Code page 0 in a process whose locale is plain ASCII: Windows-1252.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "Conversions.h"
#include "ScopedLocale.h"
#include "platform/CodePage.h"

namespace RESTClient::platform {
namespace {

using testing::AnsiEncoding;
using testing::Decode;
using testing::EncodeAnsi;
using testing::ScopedLocale;

// Bytes 0x80-0x9F as Windows decodes them; the five unassigned bytes stand
// for the C1 controls of the same value.
constexpr char16_t kExpectedHighControls[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

// The bytes stand in order, so each one's index is its value. The counter is wider than a byte
// because it has to reach 256 to end the loop.
std::string AllBytes() {
  std::string bytes;
  for (int32_t byte = 0; byte < 256; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

class Windows1252 : public ::testing::Test {
 protected:
  // Code page 0 depends on the process's locale, so the test body must not run when the locale
  // could not be set; a fatal failure here makes GoogleTest skip it. The member is constructed
  // with the fixture, before SetUp, and lives until the test is over.
  void SetUp() override { ASSERT_TRUE(locale_.Applied()); }

 private:
  ScopedLocale locale_{"C"};
};

TEST_F(Windows1252, DecodesEveryByte) {
  std::u16string expected;
  for (char16_t unit = 0; unit < 256; ++unit) {
    // Only 0x80 to 0x9F differ from Latin-1: byte 0x80 becomes U+20AC from the table, while 0xE9
    // stays U+00E9.
    expected += unit >= 0x80 && unit <= 0x9F ? kExpectedHighControls[unit - 0x80] : unit;
  }
  EXPECT_EQ(Decode(kCodePageAnsi, AllBytes()), expected);
}

TEST_F(Windows1252, EveryByteRoundTrips) {
  const std::optional<std::u16string> text = Decode(kCodePageAnsi, AllBytes());
  ASSERT_TRUE(text.has_value());
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(*text);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->bytes, AllBytes());
  // Comparing bytes alone would not tell a real '?' from a replacement; the flag shows that no
  // character was replaced.
  EXPECT_EQ(encoded->usedDefaultChar, 0);
}

// With a null defaultChar the cases expect '?' for a character that the page lacks. The last field
// is a flag and not a count: two replaced Cyrillic letters still give 1.
struct EncodeCase {
  const char* name;
  std::u16string units;
  const char* defaultChar;
  std::string expected;
  int32_t usedDefaultChar;
};

void PrintTo(const EncodeCase& encodeCase, std::ostream* os) {
  *os << encodeCase.name;
}

class Windows1252Encode : public ::testing::TestWithParam<EncodeCase> {
 protected:
  void SetUp() override { ASSERT_TRUE(locale_.Applied()); }

 private:
  ScopedLocale locale_{"C"};
};

TEST_P(Windows1252Encode, GivesExpectedBytes) {
  const EncodeCase& encodeCase = GetParam();
  // The encoder gets the case's replacement character, and the flag is checked as well as the
  // bytes, since a '?' in the output does not say how it came about.
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(encodeCase.units, encodeCase.defaultChar);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(testing::HexBytes(encoded->bytes), testing::HexBytes(encodeCase.expected));
  EXPECT_EQ(encoded->usedDefaultChar, encodeCase.usedDefaultChar);
}

// U+0081 encodes to byte 0x81, which is unassigned and stands for that control, but U+0080 has no
// byte, since 0x80 is taken by the euro sign. A surrogate pair counts as one character and gives
// one replacement, so x, U+1F600, y becomes "x?y". A lone half gives one as well. A replacement
// character that is supplied but not needed leaves the flag at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Windows1252Encode,
    ::testing::Values(
        EncodeCase{"Ascii", u"plain", nullptr, "plain", 0},
        EncodeCase{"Latin1", u"caf\u00E9 \u00FF", nullptr, "caf\xE9 \xFF", 0},
        EncodeCase{"Euro", u"\u20AC", nullptr, "\x80", 0},
        EncodeCase{"Quotes", u"\u201Cx\u201D", nullptr, "\x93x\x94", 0},
        EncodeCase{"UnassignedByteControl", u"\u0081\u009D", nullptr, "\x81\x9D", 0},
        EncodeCase{"OtherC1Control", u"\u0080", nullptr, "?", 1},
        EncodeCase{"OutsideThePage", u"a\u0100b", nullptr, "a?b", 1},
        EncodeCase{"Cyrillic", u"\u0416\u0416", nullptr, "??", 1},
        EncodeCase{"PairIsOneCharacter", u"x\U0001F600y", nullptr, "x?y", 1},
        EncodeCase{"LoneHighSurrogate", std::u16string{u'a', char16_t{0xD800}}, nullptr, "a?", 1},
        EncodeCase{"LoneLowSurrogate", std::u16string{char16_t{0xDC00}, u'a'}, nullptr, "?a", 1},
        EncodeCase{"ReplacementCharacter", u"\uFFFD", nullptr, "?", 1},
        EncodeCase{"OwnDefaultChar", u"a\u0100b\U0001F600", "*", "a*b*", 1},
        EncodeCase{"OwnDefaultCharUnused", u"ab", "*", "ab", 0}),
    testing::CaseName<EncodeCase>);

}  // namespace
}  // namespace RESTClient::platform
