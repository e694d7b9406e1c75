#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "text/Utf16Surrogates.h"
#include "text/Utf8Encode.h"

namespace RESTClient::text {
namespace {

struct PointRow {
  uint32_t point;
  std::string_view utf8;
  std::u16string_view utf16;
};

const PointRow kPoints[] = {
    {0x00, std::string_view("\0", 1), std::u16string_view(u"\0", 1)},
    {0x41, "A", u"A"},
    {0x7F, "\x7F", u"\x7F"},
    {0x80, "\xC2\x80", u"\u0080"},
    {0x7FF, "\xDF\xBF", u"\u07FF"},
    {0x800, "\xE0\xA0\x80", u"\u0800"},
    {0xD7FF, "\xED\x9F\xBF", u"\uD7FF"},
    {0xE000, "\xEE\x80\x80", u"\uE000"},
    {0xFFFD, "\xEF\xBF\xBD", u"\uFFFD"},
    {0xFFFF, "\xEF\xBF\xBF", u"\uFFFF"},
    {0x10000, "\xF0\x90\x80\x80", u"\U00010000"},
    {0x1F44B, "\xF0\x9F\x91\x8B", u"\U0001F44B"},
    {0x10FFFF, "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
};

TEST(Utf8Encode, CodePoints) {
  for (const PointRow& row : kPoints) {
    std::string utf8;
    AppendUtf8(utf8, row.point);
    EXPECT_EQ(utf8, row.utf8) << std::hex << row.point;
    std::u16string utf16;
    AppendUtf16(utf16, row.point);
    EXPECT_EQ(utf16, row.utf16) << std::hex << row.point;
    if (row.point >= 0x10000) {
      ASSERT_EQ(utf16.size(), 2u);
      EXPECT_TRUE(IsHighSurrogate(utf16[0]));
      EXPECT_TRUE(IsLowSurrogate(utf16[1]));
      EXPECT_EQ(CombineSurrogates(utf16[0], utf16[1]), row.point);
    }
  }
}

TEST(Utf16Surrogates, Bounds) {
  struct Row {
    uint32_t unit;
    bool high;
    bool low;
  };
  const Row rows[] = {{0xD7FF, false, false}, {0xD800, true, false}, {0xDBFF, true, false},
                      {0xDC00, false, true},  {0xDFFF, false, true}, {0xE000, false, false},
                      {0x1D800, false, false}};
  for (const Row& row : rows) {
    EXPECT_EQ(IsHighSurrogate(row.unit), row.high) << std::hex << row.unit;
    EXPECT_EQ(IsLowSurrogate(row.unit), row.low) << std::hex << row.unit;
    EXPECT_EQ(IsSurrogate(row.unit), row.high || row.low) << std::hex << row.unit;
  }
}

struct Utf16Row {
  std::u16string_view units;
  bool wellFormed;
  std::string_view replaced;  // unpaired surrogates as U+FFFD
};

TEST(Utf8Encode, Utf16TextInBothModes) {
  const Utf16Row rows[] = {
      {u"", true, ""},
      {u"Gr\u00FC\u00DFe", true,
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {u"\U0001F44B!", true, "\xF0\x9F\x91\x8B!"},
      {u"a\xD800", false, "a\xEF\xBF\xBD"},
      {u"\xDC00z", false, "\xEF\xBF\xBDz"},
      {u"\xDC00\xD800", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair the wrong way round
      {u"\xD800\xD800\xDC00", false, "\xEF\xBF\xBD\xF0\x90\x80\x80"},
      {u"\xD83D\xDC4B\xDC4B", false, "\xF0\x9F\x91\x8B\xEF\xBF\xBD"},
  };
  for (const Utf16Row& row : rows) {
    std::string refused = "prefix:";
    EXPECT_EQ(AppendUtf8FromUtf16(row.units, IllFormed::kRefuse, refused), row.wellFormed);
    if (row.wellFormed) {
      EXPECT_EQ(refused, "prefix:" + std::string(row.replaced));
    }
    std::string replaced;
    EXPECT_TRUE(AppendUtf8FromUtf16(row.units, IllFormed::kReplace, replaced));
    EXPECT_EQ(replaced, row.replaced);
    EXPECT_EQ(Utf8FromUtf16(row.units), row.replaced);
  }
}

}  // namespace
}  // namespace RESTClient::text
