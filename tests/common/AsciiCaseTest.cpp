#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/AsciiCase.h"

namespace RESTClient::text {
namespace {

struct CaseRow {
  char unit;
  char lower;
  char upper;
};

TEST(AsciiCase, OnlyAsciiLettersChange) {
  const CaseRow rows[] = {
      {'A', 'a', 'A'},          {'Z', 'z', 'Z'}, {'a', 'a', 'A'},          {'z', 'z', 'Z'},
      {'@', '@', '@'},          {'[', '[', '['}, {'`', '`', '`'},          {'{', '{', '{'},
      {'0', '0', '0'},          {'-', '-', '-'}, {'\xC4', '\xC4', '\xC4'}, {'\xE4', '\xE4', '\xE4'},
      {'\x7F', '\x7F', '\x7F'},
  };
  for (const CaseRow& row : rows) {
    EXPECT_EQ(LowerAscii(row.unit), row.lower) << static_cast<int>(row.unit);
    EXPECT_EQ(UpperAscii(row.unit), row.upper) << static_cast<int>(row.unit);
    EXPECT_EQ(LowerAscii(static_cast<char16_t>(static_cast<unsigned char>(row.unit))),
              static_cast<char16_t>(static_cast<unsigned char>(row.lower)));
  }
  // UTF-16 units past ASCII whose low byte is a letter stay as they are.
  EXPECT_EQ(LowerAscii(u'\u0141'), u'\u0141');
  EXPECT_EQ(LowerAscii(u'\uFF21'), u'\uFF21');
  EXPECT_EQ(UpperAscii(u'\u0161'), u'\u0161');
  EXPECT_EQ(LowerAscii(u'\u212A'), u'\u212A');  // KELVIN SIGN is no 'k'
}

struct EqualsRow {
  std::string_view a;
  std::string_view b;
  bool equal;
};

TEST(AsciiCase, EqualsIgnoringAsciiCase) {
  const EqualsRow rows[] = {
      {"", "", true},
      {"Content-Type", "content-type", true},
      {"CONTENT-TYPE", "content-type", true},
      {"Content-Type", "Content-Typ", false},
      {"Content-Type", "Content-Typf", false},
      {"a", "B", false},
      {"@", "`", false},  // 0x40 and 0x60 differ by the case bit, yet are no letters
      {"[", "{", false},
      {"\xC4", "\xE4", false},  // Latin-1 letters are not ASCII
      {"UTF-8", "utf-8", true},
      {std::string_view("a\0b", 3), std::string_view("A\0B", 3), true},
  };
  for (const EqualsRow& row : rows) {
    EXPECT_EQ(EqualsIgnoringAsciiCase(row.a, row.b), row.equal) << row.a << " | " << row.b;
    EXPECT_EQ(EqualsIgnoringAsciiCase(row.b, row.a), row.equal) << row.b << " | " << row.a;
    const std::u16string a(row.a.begin(), row.a.end());
    const std::u16string b(row.b.begin(), row.b.end());
    EXPECT_EQ(EqualsIgnoringAsciiCase(std::u16string_view(a), std::u16string_view(b)), row.equal);
  }
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u212Aey", u"key"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase(u"\u0141", u"\u0161"));
}

TEST(AsciiCase, LowerAsciiCopy) {
  EXPECT_EQ(LowerAsciiCopy("HTTPS://Example.COM/Path"), "https://example.com/path");
  EXPECT_EQ(LowerAsciiCopy("\xC3\x84Z"), "\xC3\x84z");
  EXPECT_EQ(LowerAsciiCopy(""), "");
}

}  // namespace
}  // namespace RESTClient::text
