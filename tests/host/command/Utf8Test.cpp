// The conversions between the command line's UTF-8 and the module's UTF-16.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Utf8.h"

namespace RESTClient::host {
namespace {

TEST(Utf8, WellFormedTextConvertsBothWays) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"plain ASCII ~", u"plain ASCII ~"},
      {"\xC3\xBC\xC3\x9F", u"\u00fc\u00df"},                    // two-byte forms
      {"\xE2\x82\xAC\xEF\xBF\xBD", u"\u20ac\ufffd"},            // three-byte forms
      {"\xF0\x9F\x91\x8B", u"\U0001F44B"},                      // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},                      // the last code point
      {"\xC2\x80\xDF\xBF\xE0\xA0\x80", u"\u0080\u07ff\u0800"},  // the smallest of each length
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf8, MalformedUtf8IsRefused) {
  const char* const cases[] = {
      "\x80",              // a continuation byte without a lead
      "a\xC3",             // cut off after the lead byte
      "\xE2\x82",          // cut off inside a three-byte form
      "\xC3\x28",          // a lead byte followed by no continuation
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong "/" in three bytes
      "\xF0\x80\x80\xAF",  // overlong "/" in four bytes
      "\xED\xA0\x80",      // a high surrogate
      "\xED\xBF\xBF",      // a low surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF8\x88\x80\x80\x80",
      "\xFF",
  };
  for (const char* bytes : cases) {
    EXPECT_EQ(Utf16FromUtf8(bytes), std::nullopt) << testing::PrintToString(std::string(bytes));
  }
}

TEST(Utf8, UnpairedSurrogatesBecomeReplacementCharacters) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},  // high at the end
      {std::u16string{char16_t(0xD83D), u'a'},
       "\xEF\xBF\xBD"
       "a"},                                                      // high before no low
      {std::u16string{u'a', char16_t(0xDC4B)}, "a\xEF\xBF\xBD"},  // low without high
      {std::u16string{char16_t(0xDC4B), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromUtf16(c.utf16), c.utf8) << testing::PrintToString(c.utf8);
  }
}

}  // namespace
}  // namespace RESTClient::host
