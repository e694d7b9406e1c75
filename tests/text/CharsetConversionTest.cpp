#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "restclient/SharedRuntime.h"
#include "restclient/text/CharsetConversion.h"

namespace RESTClient {
namespace {

std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

struct Converted {
  int32_t status = 0;
  std::string bytes;
};

Converted Convert(const char* source, const char* target, const std::string& input) {
  uint8_t* output = nullptr;
  uint32_t length = 0;
  Converted result;
  result.status = ConvertCharset(source, target, reinterpret_cast<const uint8_t*>(input.data()),
                                 static_cast<uint32_t>(input.size()), &output, &length);
  if (result.status == 0) {
    result.bytes.assign(reinterpret_cast<const char*>(output), length);
    ShrRelease(output);
  } else {
    EXPECT_EQ(output, nullptr);
  }
  return result;
}

TEST(ConvertCharset, Conversions) {
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    std::string input;
    int32_t status;
    std::string output;
  };
  const Case cases[] = {
      {"to UTF-8", "UTF-16LE", "UTF-8", Utf16Le(u"h\u00e9llo"), 0, "h\xC3\xA9llo"},
      {"to Latin-1, characters it lacks dropped", "UTF-16LE", "ISO-8859-1",
       Utf16Le(u"caf\u00e9 \u65e5\u672c!"), 0, "caf\xE9 !"},
      {"to Shift_JIS", "UTF-16LE", "SHIFT_JIS", Utf16Le(u"\u65e5\u672c"), 0, "\x93\xFA\x96\x7B"},
      {"a stateful target ends in its initial state", "UTF-16LE", "ISO-2022-JP", Utf16Le(u"\u65e5"),
       0, "\x1B$B\x46\x7C\x1B(B"},
      {"from Latin-1", "ISO-8859-1", "UTF-16LE", "caf\xE9", 0, Utf16Le(u"caf\u00e9")},
      {"unknown charset", "UTF-16LE", "NO-SUCH-CHARSET", Utf16Le(u"a"), EILSEQ, ""},
      {"invalid input sequence", "UTF-8", "UTF-16LE",
       "a\xFF"
       "b",
       EILSEQ, ""},
      {"an unpaired surrogate is invalid UTF-16", "UTF-16LE", "UTF-8",
       Utf16Le(u"a\xD800"
               u"b"),
       EILSEQ, ""},
      {"input ending inside a character", "UTF-8", "UTF-16LE", "a\xE2\x82", EINVAL, ""},
      {"output beyond five times the input", "UTF-8", "UTF-32", "a", E2BIG, ""},
      {"all characters dropped is still success", "UTF-16LE", "ISO-8859-1",
       Utf16Le(u"\u65e5\u672c"), 0, ""},
  };
  for (const auto& c : cases) {
    const Converted result = Convert(c.source, c.target, c.input);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.bytes, c.output) << c.what;
  }
}

TEST(ConvertCharset, OutputBufferIsFiveTimesTheInputPlusOneAndZeroFilled) {
  const std::string input = Utf16Le(u"h\u00e9llo");
  uint8_t* output = nullptr;
  uint32_t length = 0;
  const uint64_t bytes = ShrLiveBytes();
  ASSERT_EQ(ConvertCharset("UTF-16LE", "UTF-8", reinterpret_cast<const uint8_t*>(input.data()), 10,
                           &output, &length),
            0);
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(ShrLiveBytes() - bytes, 51u);
  for (uint32_t i = length; i < 51; ++i) EXPECT_EQ(output[i], 0) << i;
  ShrRelease(output);
}

TEST(ConvertCharset, RefusesWithoutHarm) {
  const uint64_t blocks = ShrLiveBlocks();
  const std::string input = Utf16Le(u"a");
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  uint8_t sentinel = 0;
  uint8_t* output = &sentinel;  // must stay untouched
  uint32_t length = 77;
  EXPECT_EQ(ConvertCharset("UTF-16LE", "UTF-8", nullptr, 2, &output, &length), -1);
  EXPECT_EQ(ConvertCharset("UTF-16LE", "UTF-8", bytes, 0, &output, &length), -1);
  // The converter specification NAME//IGNORE holds at most 260 bytes.
  const std::string tooLong(252, 'A');
  const std::string longest(251, 'A');
  EXPECT_EQ(ConvertCharset("UTF-16LE", tooLong.c_str(), bytes, 2, &output, &length), -1);
  EXPECT_EQ(ConvertCharset("UTF-16LE", longest.c_str(), bytes, 2, &output, &length), EILSEQ);
  ShrFailAllAllocations(1);
  EXPECT_EQ(ConvertCharset("UTF-16LE", "UTF-8", bytes, 2, &output, &length), -1);
  ShrFailAllAllocations(0);
  EXPECT_EQ(output, &sentinel);
  EXPECT_EQ(length, 77u);
  EXPECT_EQ(ShrLiveBlocks(), blocks);
}

// A long input with many characters the target lacks converts completely:
// none of the convertible ones is lost on the way.
TEST(ConvertCharset, LongInputWithUnconvertibleCharactersConvertsCompletely) {
  std::u16string text;
  std::string expected;
  while (text.size() < 200000) {
    text += u"a\u00e9\u65e5z";
    expected += "a\xE9z";
  }
  const Converted result = Convert("UTF-16LE", "ISO-8859-1", Utf16Le(text));
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(result.bytes.size(), expected.size());
  EXPECT_EQ(result.bytes, expected);
}

}  // namespace
}  // namespace RESTClient
