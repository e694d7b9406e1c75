// Code page 0 follows the process locale at every call: UTF-8 locales take
// the 65001 paths, other charsets go through the system converter. The
// non-UTF-8 locales are compiled into the build tree (see CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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
using testing::HexBytes;
using testing::ScopedLocale;

constexpr char16_t kFffd = u'\uFFFD';
constexpr char kGreekLocale[] = "el_GR.ISO-8859-7";
constexpr char kJapaneseLocale[] = "ja_JP.EUC-JP";

// Makes the locales of the build tree visible to setlocale.
void UseTestLocales() {
  // This must run before a ScopedLocale is constructed for one of these locales, because glibc
  // reads LOCPATH while it looks a locale up. The variable replaces an earlier value and stays set
  // for the rest of the process.
  setenv("LOCPATH", PLATFORM_TEST_LOCALE_DIR, 1);
}

class Utf8Locale : public ::testing::Test {
 protected:
  // The member has already been constructed when SetUp runs, so all that is left is to check that
  // the locale took effect.
  void SetUp() override { ASSERT_TRUE(locale_.Applied()); }

 private:
  ScopedLocale locale_{"C.UTF-8"};
};

TEST_F(Utf8Locale, DecodesAsUtf8WithMaximalSubparts) {
  EXPECT_EQ(Decode(kCodePageAnsi, "caf\xC3\xA9 \xE2\x82\xAC"), u"caf\u00E9 \u20AC");
  // After E0 a second byte must lie in A0 to BF. 80 therefore cannot continue it, and E0, 80 and
  // AF each become a U+FFFD of their own.
  EXPECT_EQ(Decode(kCodePageAnsi, "\xE0\x80\xAF"), (std::u16string{kFffd, kFffd, kFffd}));
  // E1 80 is a valid start of a three-byte sequence, so both bytes together give one U+FFFD; 41 is
  // then read afresh as A.
  EXPECT_EQ(Decode(kCodePageAnsi, "\xE1\x80\x41"), (std::u16string{kFffd, u'A'}));
}

TEST_F(Utf8Locale, EncodesAsUtf8) {
  // The second character is a surrogate pair of two units and must come out as one four-byte
  // sequence, not as two replacements.
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(u"\u00E9\U0001F600");
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(HexBytes(encoded->bytes), HexBytes("\xC3\xA9\xF0\x9F\x98\x80"));
  EXPECT_EQ(encoded->usedDefaultChar, 0);
}

TEST_F(Utf8Locale, UnpairedSurrogateBecomesTheDefaultChar) {
  const std::u16string text{u'a', char16_t{0xD800}, u'b'};
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(text);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->bytes, "a?b");
  EXPECT_EQ(encoded->usedDefaultChar, 1);
  // The first call passes no default character and gets a question mark; this one must get its own
  // character in the same place.
  const std::optional<AnsiEncoding> own = EncodeAnsi(text, "*");
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->bytes, "a*b");
}

// One byte has three readings here: U+00E9 in the C locale, U+FFFD in UTF-8, where E9 is a lead
// byte without its continuation, and U+03B9 in ISO-8859-7. A charset remembered from an earlier
// call would fail one of the steps.
TEST(AnsiCodePage, FollowsTheLocaleOfTheMomentOfTheCall) {
  const std::string byte = "\xE9";
  {
    ScopedLocale ascii("C");
    ASSERT_TRUE(ascii.Applied());
    EXPECT_EQ(Decode(kCodePageAnsi, byte), u"\u00E9");
    {
      ScopedLocale utf8("C.UTF-8");
      ASSERT_TRUE(utf8.Applied());
      EXPECT_EQ(Decode(kCodePageAnsi, byte), std::u16string(1, kFffd));
    }
    // The inner scope has ended, so this decodes under the C locale again and must match the
    // result from before it.
    EXPECT_EQ(Decode(kCodePageAnsi, byte), u"\u00E9");
  }
  UseTestLocales();
  ScopedLocale greek(kGreekLocale);
  ASSERT_TRUE(greek.Applied());
  EXPECT_EQ(Decode(kCodePageAnsi, byte), u"\u03B9");
}

// --- charsets of the system converter -------------------------------------

struct LocaleDecodeCase {
  const char* name;
  const char* locale;
  std::string bytes;
  std::u16string expected;
};

// GoogleTest finds this overload by argument-dependent lookup; without it a failure would dump the
// struct as raw bytes.
void PrintTo(const LocaleDecodeCase& decodeCase, std::ostream* os) {
  *os << decodeCase.name << " in " << decodeCase.locale;
}

class NamedCharsetDecode : public ::testing::TestWithParam<LocaleDecodeCase> {};

TEST_P(NamedCharsetDecode, GivesExpectedUnits) {
  const LocaleDecodeCase& decodeCase = GetParam();
  // The order matters: the locale directory has to be set before the next line looks the locale
  // up.
  UseTestLocales();
  ScopedLocale locale(decodeCase.locale);
  ASSERT_TRUE(locale.Applied()) << "test locale missing: build platform_test_locales";
  EXPECT_EQ(Decode(kCodePageAnsi, decodeCase.bytes), decodeCase.expected);
}

// In ISO-8859-7 the bytes 80 to 9F are control characters of the same value, while AE, D2 and FF
// are unassigned and cost one U+FFFD each. In EUC-JP, 8E introduces a halfwidth katakana and 8F a
// three-byte character. A lead byte followed by 41 loses only itself, and one at the end of the
// input gives U+FFFD instead of an error. Literals are split before a letter such as b, which the
// hex escape would otherwise swallow.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedCharsetDecode,
    ::testing::Values(
        LocaleDecodeCase{"GreekLetters", kGreekLocale, "\xC1\xE1\xF9", u"\u0391\u03B1\u03C9"},
        LocaleDecodeCase{"GreekEuro", kGreekLocale, "\xA4", u"\u20AC"},
        LocaleDecodeCase{"GreekControls", kGreekLocale, "\x80\x9F", u"\u0080\u009F"},
        LocaleDecodeCase{"GreekUnassigned",
                         kGreekLocale,
                         "a\xAE"
                         "b\xD2\xFF",
                         {u'a', kFffd, u'b', kFffd, kFffd}},
        LocaleDecodeCase{"JapaneseKana", kJapaneseLocale, "\xA4\xA2", u"\u3042"},
        LocaleDecodeCase{"JapaneseKanji", kJapaneseLocale, "\xB0\xA1", u"\u4E9C"},
        LocaleDecodeCase{"JapaneseHalfwidth", kJapaneseLocale, "\x8E\xB1", u"\uFF71"},
        LocaleDecodeCase{"JapaneseThreeByte", kJapaneseLocale, "\x8F\xB0\xA1", u"\u4E02"},
        LocaleDecodeCase{"JapaneseBrokenPair", kJapaneseLocale, "\xA4\x41", {kFffd, u'A'}},
        LocaleDecodeCase{"JapaneseTruncated", kJapaneseLocale, "A\xA4", {u'A', kFffd}}),
    testing::CaseName<LocaleDecodeCase>);

struct LocaleEncodeCase {
  const char* name;
  const char* locale;
  std::u16string units;
  // Null leaves the choice to the converter, and the cases then expect a question mark.
  const char* defaultChar;
  std::string expected;
  // This is 1 as soon as one character was replaced, and 0 when the whole text had a form in the
  // charset.
  int32_t usedDefaultChar;
};

void PrintTo(const LocaleEncodeCase& encodeCase, std::ostream* os) {
  *os << encodeCase.name << " in " << encodeCase.locale;
}

class NamedCharsetEncode : public ::testing::TestWithParam<LocaleEncodeCase> {};

TEST_P(NamedCharsetEncode, GivesExpectedBytes) {
  const LocaleEncodeCase& encodeCase = GetParam();
  UseTestLocales();
  ScopedLocale locale(encodeCase.locale);
  ASSERT_TRUE(locale.Applied()) << "test locale missing: build platform_test_locales";
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(encodeCase.units, encodeCase.defaultChar);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(HexBytes(encoded->bytes), HexBytes(encodeCase.expected));
  EXPECT_EQ(encoded->usedDefaultChar, encodeCase.usedDefaultChar);
}

// A surrogate pair is one character and costs one default character, as does a lone surrogate in
// the middle or at the end of the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedCharsetEncode,
    ::testing::Values(
        LocaleEncodeCase{"GreekLetters", kGreekLocale, u"\u0391\u03B1 \u20AC", nullptr,
                         "\xC1\xE1 \xA4", 0},
        LocaleEncodeCase{"GreekUnrepresentable", kGreekLocale, u"\u00E9\u0391", nullptr, "?\xC1",
                         1},
        LocaleEncodeCase{"GreekPairIsOneCharacter", kGreekLocale, u"a\U0001F600b", nullptr, "a?b",
                         1},
        LocaleEncodeCase{"GreekLoneSurrogateInMiddle", kGreekLocale,
                         std::u16string{u'a', char16_t{0xDC00}, u'b'}, nullptr, "a?b", 1},
        LocaleEncodeCase{"GreekLoneSurrogateAtEnd", kGreekLocale,
                         std::u16string{u'a', char16_t{0xD800}}, nullptr, "a?", 1},
        LocaleEncodeCase{"GreekOwnDefaultChar", kGreekLocale, u"\u00E9x\u00E9", "#", "#x#", 1},
        LocaleEncodeCase{"JapaneseKana", kJapaneseLocale, u"\u3042\u4E9C", nullptr,
                         "\xA4\xA2\xB0\xA1", 0},
        LocaleEncodeCase{"JapaneseUnrepresentable", kJapaneseLocale, u"\u3042\U0001F600", nullptr,
                         "\xA4\xA2?", 1}),
    testing::CaseName<LocaleEncodeCase>);

// The system converter stops at every character it cannot convert and may
// stop early on long inputs; it is also fed in windows, whose ends may fall
// inside a character. Every stop must be resumed and nothing lost or split.
class LongNamedCharsetText : public ::testing::Test {
 protected:
  // A failed assertion returns only from this helper, so tests call it inside
  // ASSERT_NO_FATAL_FAILURE to stop there as well.
  void Use(const char* localeName) {
    UseTestLocales();
    locale_.emplace(localeName);
    ASSERT_TRUE(locale_->Applied()) << "test locale missing: build platform_test_locales";
  }

 private:
  // Held as an optional so that it is constructed only after the locale directory is set, with the
  // name each test chooses. It lives as long as the fixture and so covers the whole test body.
  std::optional<ScopedLocale> locale_;
};

TEST_F(LongNamedCharsetText, EncodesEveryUnitWithManyReplacements) {
  ASSERT_NO_FATAL_FAILURE(Use(kGreekLocale));
  // 200,000 units; every third one is not in the charset.
  std::u16string text;
  std::string expected;
  // The remainders give a Latin letter, a Greek letter and an unrepresentable one in turn: i = 0,
  // 1, 2 produce a, C1 and a question mark. Each unit makes one byte, so both lengths are 200,000.
  for (size_t i = 0; i < 200000; ++i) {
    if (i % 3 == 2) {
      text += u'\u00E9';
      expected += '?';
    } else if (i % 3 == 1) {
      text += u'\u0391';
      expected += '\xC1';
    } else {
      text += static_cast<char16_t>(u'a' + i % 26);
      expected += static_cast<char>('a' + i % 26);
    }
  }
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(text);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->bytes.size(), expected.size());
  // The strings are compared inside EXPECT_TRUE so that a failure does not print 200,000
  // characters; the size check before it reports the numbers.
  EXPECT_TRUE(encoded->bytes == expected) << "encoded text differs from the expected text";
  // The last replacement falls at i = 199,997 and two convertible units follow it, so the flag
  // must survive later successes.
  EXPECT_EQ(encoded->usedDefaultChar, 1);
}

TEST_F(LongNamedCharsetText, DecodesEveryByteWithManyReplacements) {
  ASSERT_NO_FATAL_FAILURE(Use(kGreekLocale));
  std::string bytes;
  std::u16string expected;
  for (size_t i = 0; i < 200000; ++i) {
    // Every fifth byte is AE, which ISO-8859-7 leaves unassigned, making 40,000 separate stops.
    if (i % 5 == 4) {
      bytes += '\xAE';
      expected += kFffd;
    } else {
      bytes += '\xE1';
      expected += u'\u03B1';
    }
  }
  const std::optional<std::u16string> decoded = Decode(kCodePageAnsi, bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->size(), expected.size());
  EXPECT_TRUE(*decoded == expected) << "decoded text differs from the expected text";
}

TEST_F(LongNamedCharsetText, MultibyteCharactersAtEveryOffset) {
  ASSERT_NO_FATAL_FAILURE(Use(kJapaneseLocale));
  // Seven bytes a round, so that characters straddle every possible offset
  // of the converter's input windows; a broken pair now and then, seldom
  // enough that the windows between two of them end at every offset.
  std::string bytes;
  std::u16string expected;
  for (size_t round = 0; round < 1000; ++round) {
    bytes += "a\x8F\xB0\xA1\xA4\xA2";
    expected += u"a\u4E02\u3042";
    // Only rounds 250 and 750 get here. The lone A4 is followed by the a of the next round, which
    // cannot be its second byte, so A4 becomes U+FFFD and the a is kept.
    if (round % 500 == 250) {
      bytes += "\xA4";
      expected += kFffd;
    } else {
      bytes += "b";
      expected += u'b';
    }
  }
  const std::optional<std::u16string> decoded = Decode(kCodePageAnsi, bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(*decoded == expected) << "decoded text differs from the expected text";

  // The decoded text holds two U+FFFD, which is what sets the flag below.
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(*decoded);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->usedDefaultChar, 1) << "U+FFFD has no EUC-JP form";
}

TEST_F(LongNamedCharsetText, SurrogatePairsAtEveryOffset) {
  ASSERT_NO_FATAL_FAILURE(Use(kGreekLocale));
  // Three units a round: pairs straddle the converter's windows at every
  // offset, and each must still become a single default character.
  std::u16string text;
  std::string expected;
  // Each round turns three units into two bytes, so 3,000 units give 2,000 bytes. A pair split at
  // a window's end would add a second question mark and change the length.
  for (size_t round = 0; round < 1000; ++round) {
    text += u"\u03B1\U0001F600";
    expected += "\xE1?";
  }
  const std::optional<AnsiEncoding> encoded = EncodeAnsi(text);
  ASSERT_TRUE(encoded.has_value());
  EXPECT_TRUE(encoded->bytes == expected) << "encoded text differs from the expected text";
  EXPECT_EQ(encoded->usedDefaultChar, 1);
}

}  // namespace
}  // namespace RESTClient::platform
