#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/Blanks.h"

namespace RESTClient::text {
namespace {

struct TrimRow {
  std::string_view text;
  std::string_view blanksTrimmed;
  std::string_view spacesTrimmed;
};

TEST(Blanks, TrimBlanksAndSpaces) {
  const TrimRow rows[] = {
      {"", "", ""},
      {" ", "", ""},
      {"\t", "", "\t"},
      {" \t ", "", "\t"},
      {"value", "value", "value"},
      {"  value  ", "value", "value"},
      {"\tvalue\t", "value", "\tvalue\t"},
      {" \tvalue \t", "value", "\tvalue \t"},
      {"a b", "a b", "a b"},
      {" a\tb ", "a\tb", "a\tb"},
      {"\r\nvalue\n", "\r\nvalue\n", "\r\nvalue\n"},  // CR and LF are no blanks
      {"\vvalue\f", "\vvalue\f", "\vvalue\f"},
      {"\xA0value\xA0", "\xA0value\xA0", "\xA0value\xA0"},
  };
  for (const TrimRow& row : rows) {
    EXPECT_EQ(TrimBlanks(row.text), row.blanksTrimmed) << '"' << row.text << '"';
    EXPECT_EQ(TrimSpaces(row.text), row.spacesTrimmed) << '"' << row.text << '"';
    const std::u16string wide(row.text.begin(), row.text.end());
    const std::u16string_view trimmed = TrimBlanks(std::u16string_view(wide));
    EXPECT_EQ(trimmed, std::u16string(row.blanksTrimmed.begin(), row.blanksTrimmed.end()));
    const std::u16string_view spaced = TrimSpaces(std::u16string_view(wide));
    EXPECT_EQ(spaced, std::u16string(row.spacesTrimmed.begin(), row.spacesTrimmed.end()));
  }
  // U+3000 and U+00A0 are no blanks of HTTP.
  EXPECT_EQ(TrimBlanks(std::u16string_view(u"\u3000a\u00A0")), u"\u3000a\u00A0");
}

TEST(Blanks, WhatIsABlank) {
  for (int c = 0; c < 256; ++c) {
    const char unit = static_cast<char>(c);
    EXPECT_EQ(IsBlank(unit), c == ' ' || c == '\t') << c;
    EXPECT_EQ(IsSpace(unit), c == ' ') << c;
  }
  EXPECT_FALSE(IsBlank(u'\u0120'));  // low byte is SP
  EXPECT_FALSE(IsBlank(u'\u0109'));  // low byte is HTAB
}

}  // namespace
}  // namespace RESTClient::text
