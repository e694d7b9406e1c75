// The import's conversion of the parser's (checked) UTF-8 against the
// general decoder of text/Utf8Decode.h: the same units for characters of
// every length, at every place around the eight-byte steps.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "gridlet/Utf8ToUtf16.h"
#include "text/Utf8Decode.h"

namespace RESTClient::gridlet {
namespace {

TEST(Utf8ToUtf16, GivesTheUnitsOfTheGeneralDecoder) {
  const std::string characters[] = {"a",
                                    "\x7F",
                                    "\xC3\xA9",
                                    "\xDF\xBF",
                                    "\xE6\x9D\x8E",
                                    "\xEF\xBF\xBF",
                                    "\xF0\x9F\x98\x80",
                                    "\xF4\x8F\xBF\xBF"};
  std::u16string scratch;
  for (const std::string& character : characters) {
    for (size_t before = 0; before < 17; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{9}}) {
        const std::string utf8 =
            std::string(before, 'x') + character + character + std::string(after, 'y');
        const std::optional<std::u16string> expected = text::Utf16FromWellFormedUtf8(utf8);
        ASSERT_TRUE(expected.has_value());
        EXPECT_EQ(ConvertUtf8ToUtf16(utf8, scratch), *expected) << before << " " << after;
      }
    }
  }
  EXPECT_EQ(ConvertUtf8ToUtf16("", scratch), u"");
}

}  // namespace
}  // namespace RESTClient::gridlet
