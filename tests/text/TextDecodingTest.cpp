/*
 * Checks how DecodeText, DetectTextEncoding and DecodeDetectedText turn bytes into UTF-16 text.
 * Tables pair input bytes with the expected result and text, and Decode makes the call for the
 * fixed encodings and takes care of the returned block. A positive result comes with a text that
 * must be given back through ShrRelease; a negative one leaves the caller's pointer null.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "module/text/TextDecoding.h"
#include "restclient/SharedRuntime.h"
#include "support/WideText.h"

namespace RESTClient {
namespace {

struct Decoded {
  int32_t result = 0;
  std::u16string text;
};

// Copies the text up to its terminating zero before releasing the block, so the returned value
// owns its characters. With a result of zero or less there is nothing to release, and the pointer
// must still be null.
Decoded Decode(const std::string& bytes, int32_t encoding) {
  char16_t* text = nullptr;
  Decoded decoded;
  decoded.result = DecodeText(reinterpret_cast<const uint8_t*>(bytes.data()),
                              static_cast<uint32_t>(bytes.size()), encoding, &text);
  if (decoded.result > 0) {
    decoded.text = text;
    ShrRelease(text);
  } else {
    EXPECT_EQ(text, nullptr);
  }
  return decoded;
}

TEST(DecodeText, FixedEncodings) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t encoding;
    int32_t result;
    std::u16string text;
  };
  // UTF-16 rows pass an explicit length because a zero byte would otherwise end the string.
  // Literals are split after some hex escapes, since a following A or b would be read as another
  // hex digit. A mark in the input counts towards the result, but one added for ANSI does not:
  // "?abc" gives 3 although the text holds four units. A high surrogate at the end is dropped in
  // little-endian input but gives -2 in big-endian.
  const Case cases[] = {
      {"UTF-8 keeps its mark",
       "\xEF\xBB\xBF"
       "A",
       EncodingUtf8, 2, u"\uFEFFA"},
      {"UTF-8 with an invalid byte",
       "a\xFF"
       "b",
       EncodingUtf8, 3, u"a\uFFFDb"},
      {"UTF-8 supplementary", "\xF0\x9F\x98\x80", EncodingUtf8, 2, u"\U0001F600"},
      {"UTF-16LE with mark",
       std::string("\xFF\xFE"
                   "A\0",
                   4),
       EncodingUtf16Le, 2, u"\uFEFFA"},
      {"UTF-16LE single unit", std::string("A\0", 2), EncodingUtf16Le, 1, u"A"},
      {"UTF-16LE odd last byte ignored", std::string("A\0B", 3), EncodingUtf16Le, 1, u"A"},
      {"UTF-16LE pair", std::string("\x3D\xD8\x00\xDE", 4), EncodingUtf16Le, 2, u"\U0001F600"},
      {"UTF-16LE drops a high surrogate at the end", std::string("A\0\x3D\xD8", 4), EncodingUtf16Le,
       1, u"A"},
      {"UTF-16LE high surrogate alone", std::string("\x3D\xD8", 2), EncodingUtf16Le, -1, u""},
      {"UTF-16LE broken pair",
       std::string("\x3D\xD8"
                   "A\0",
                   4),
       EncodingUtf16Le, -2, u""},
      {"UTF-16LE lone low surrogate",
       std::string("\x00\xDC"
                   "A\0",
                   4),
       EncodingUtf16Le, 2, u"\uFFFDA"},
      {"UTF-16BE single unit", std::string("\0A", 2), EncodingUtf16Be, 1, u"A"},
      {"UTF-16BE with mark", std::string("\xFE\xFF\0A\0B", 6), EncodingUtf16Be, 3, u"\uFEFFAB"},
      {"UTF-16BE high surrogate at the end", std::string("\0A\xD8\x3D", 4), EncodingUtf16Be, -2,
       u""},
      {"UTF-16BE broken pair", std::string("\xD8\x3D\0A", 4), EncodingUtf16Be, -2, u""},
      {"ANSI drops a leading question mark and adds a mark", "?A", EncodingAnsi, 1, u"\uFEFFA"},
      {"ANSI question mark alone", "?", EncodingAnsi, -1, u""},
      {"ANSI ?abc", "?abc", EncodingAnsi, 3, u"\uFEFFabc"},
      {"ANSI Windows-1252 letters", "\xE9\x80", EncodingAnsi, 2, u"\uFEFF\u00e9\u20ac"},
      {"ANSI no mark before a unit whose low byte is FF",
       "\xFF"
       "A",
       EncodingAnsi, 2, u"\u00ffA"},
      {"encoding 4", "abc", 4, -1, u""},
      {"encoding -1", "abc", -1, -1, u""},
  };
  for (const auto& c : cases) {
    const Decoded decoded = Decode(c.bytes, c.encoding);
    EXPECT_EQ(decoded.result, c.result) << c.what;
    EXPECT_EQ(decoded.text, c.text) << c.what;
  }
}

TEST(DecodeText, NoBytes) {
  char16_t* text = nullptr;
  const uint8_t byte = 'a';
  // A null pointer with a nonzero length and a valid pointer with length zero must both give -1.
  EXPECT_EQ(DecodeText(nullptr, 3, EncodingUtf8, &text), -1);
  EXPECT_EQ(DecodeText(&byte, 0, EncodingUtf8, &text), -1);
  EXPECT_EQ(text, nullptr);
}

TEST(DecodeText, DetectionBySignature) {
  struct Case {
    std::string bytes;
    std::optional<TextEncoding> encoding;
  };
  // A mark counts only when complete: EF BB without BF detects nothing, while FE FF alone is
  // enough.
  const Case cases[] = {
      {"<?xml version", EncodingUtf8},
      {std::string("<\0?\0", 4), EncodingUtf16Le},
      {std::string("\0<\0?", 4), EncodingUtf16Be},
      {"\xEF\xBB\xBF"
       "x",
       EncodingUtf8},
      {"\xEF\xBB", std::nullopt},
      {"\xFE\xFF", EncodingUtf16Be},
      {"\xFF\xFE", EncodingUtf16Le},
      {"\xFF", std::nullopt},
      {std::string("<\0\0\0", 4), std::nullopt},
      {"\x4C\x6F\xA7\x94", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectTextEncoding(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                 static_cast<uint32_t>(c.bytes.size())),
              c.encoding)
        << test::ToUtf8(std::u16string(c.bytes.begin(), c.bytes.end()));
  }

  // Without a signature the bytes are read as UTF-8.
  char16_t* text = nullptr;
  const std::string latin1 = "caf\xE9";
  // E9 opens a UTF-8 sequence that never continues, so it becomes one U+FFFD: four bytes, four
  // units. ASSERT stops the test here on failure, before a null text could be read.
  ASSERT_EQ(DecodeDetectedText(reinterpret_cast<const uint8_t*>(latin1.data()), 4, &text), 4);
  EXPECT_EQ(std::u16string(text), u"caf\uFFFD");
  ShrRelease(text);
  text = nullptr;
  const std::string utf16 = std::string(
      "\xFF\xFE"
      "h\0i\0",
      6);
  // Six bytes make three units, because the mark that chose the encoding stays in the text.
  ASSERT_EQ(DecodeDetectedText(reinterpret_cast<const uint8_t*>(utf16.data()), 6, &text), 3);
  EXPECT_EQ(std::u16string(text), u"\uFEFFhi");
  ShrRelease(text);
}

}  // namespace
}  // namespace RESTClient
