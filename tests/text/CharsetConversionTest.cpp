/*
 * Runs ConvertCharset over tables of byte strings and checks the status and the exact output, then
 * calls it directly to check its buffer, its refusals and long inputs. Rows go through
 * ExpectConversions, which leaves out charsets the system lacks, and Convert, which copies and
 * releases the output. The direct tests compare the shared heap's live counts before and after a
 * call, so a block left over from elsewhere within that span would upset them. Allocation failures
 * are switched on for the whole process and must be switched off again.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>

#include "module/text/CharsetConversion.h"
#include "restclient/SharedRuntime.h"
#include "support/SystemCharsets.h"

namespace RESTClient {
namespace {

// Writes the low byte first whatever the host's own order: U+65E5 becomes E5 65.
std::string Utf16Le(std::u16string_view text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Success is 0 here, unlike the 1 of the body functions; failures are errno values or -1.
struct Converted {
  int32_t status = 0;
  std::string bytes;
};

// Output is released on success, also when its length is 0. After a failure the pointer must still
// be the null it started as, so there is nothing to free.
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

// Input and output are raw bytes in their charsets. A row that expects a failure has an empty
// output, because Convert copies nothing then.
struct ConversionCase {
  const char* what;
  const char* source;
  const char* target;
  std::string input;
  int32_t status;
  std::string output;
};

void ExpectConversions(std::initializer_list<ConversionCase> cases) {
  for (const ConversionCase& c : cases) {
    // Rows expecting EILSEQ name a charset that is meant to be unknown, so they run regardless;
    // any other row needs both of its charsets.
    if (c.status != EILSEQ &&
        (!test::SystemHasCharset(c.source) || !test::SystemHasCharset(c.target))) {
      std::cout << "left out, a charset this system lacks: " << c.what << "\n";
      continue;
    }
    const Converted result = Convert(c.source, c.target, c.input);
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.bytes, c.output) << c.what;
  }
}

TEST(ConvertCharset, Conversions) {
  // "a" to UTF-32 needs 8 bytes, a mark and one character, but one input byte allows a block of
  // just 6, hence E2BIG. E2 82 at the end could still become a character and gives EINVAL. For
  // ISO-2022-JP, ESC $ B switches to two-byte characters and the closing ESC ( B returns to ASCII.
  // Dropping every character is success with length 0 at this level, where the request body
  // encoder reports a failure.
  ExpectConversions({
      {"to UTF-8", "UTF-16LE", "UTF-8", Utf16Le(u"h\u00e9llo"), 0, "h\xC3\xA9llo"},
      {"to Latin-1, characters it lacks dropped", "UTF-16LE", "ISO-8859-1",
       Utf16Le(u"caf\u00e9 \u65e5\u672c!"), 0, "caf\xE9 !"},
      {"to Shift_JIS", "UTF-16LE", "SHIFT_JIS", Utf16Le(u"\u65e5\u672c"), 0, "\x93\xFA\x96\x7B"},
      {"a stateful target ends in its initial state", "UTF-16LE", "ISO-2022-JP", Utf16Le(u"\u65e5"),
       0, "\x1B$B\x46\x7C\x1B(B"},
      {"from Latin-1", "ISO-8859-1", "UTF-16LE", "caf\xE9", 0, Utf16Le(u"caf\u00e9")},
      {"names in any case", "utf-16le", "utf-8", Utf16Le(u"\u00e9"), 0, "\xC3\xA9"},
      {"unknown charset", "UTF-16LE", "NO-SUCH-CHARSET", Utf16Le(u"a"), EILSEQ, ""},
      {"unknown source charset", "NO-SUCH-CHARSET", "UTF-16LE", "a", EILSEQ, ""},
      {"input ending inside a character", "UTF-8", "UTF-16LE", "a\xE2\x82", EINVAL, ""},
      {"input ending inside a UTF-16 unit", "UTF-16LE", "UTF-8", std::string("a\0b", 3), EINVAL,
       ""},
      {"input ending after a high surrogate", "UTF-16LE", "UTF-8", Utf16Le(u"a\xD800"), EINVAL, ""},
      {"output beyond five times the input", "UTF-8", "UTF-32", "a", E2BIG, ""},
      {"all characters dropped is still success", "UTF-16LE", "ISO-8859-1",
       Utf16Le(u"\u65e5\u672c"), 0, ""},
  });
}

// Invalid input is skipped and the conversion goes on: 1 byte at a time in
// most charsets, 2 in the UTF-16 and UCS-2 family, 4 in UTF-32 and UCS-4.
TEST(ConvertCharset, InvalidInputIsSkipped) {
  // The skip width keeps the reader aligned: 00 11 00 00 is 0x110000, one past the last code
  // point, and dropping all four bytes leaves the next character whole. In UCS-4, 80 00 00 00 is
  // invalid input, whereas 7F FF FF FF is read and then dropped because UTF-8 cannot hold it. Each
  // half of the surrogate pair is skipped by itself in UCS-2.
  ExpectConversions({
      {"a stray byte in UTF-8", "UTF-8", "UTF-16LE",
       std::string("a\xFF"
                   "b"),
       0, Utf16Le(u"ab")},
      {"a cut-off sequence before more text", "UTF-8", "UTF-16LE", "a\xE2\x82z", 0, Utf16Le(u"az")},
      {"overlong forms, surrogates and values past U+10FFFF", "UTF-8", "UTF-16LE",
       "<\xC0\x80|\xE0\x80\x80|\xED\xA0\x80|\xF4\x90\x80\x80>", 0, Utf16Le(u"<|||>")},
      {"an invalid beginning at the very end is skipped, not incomplete", "UTF-8", "UTF-16LE",
       "a\xE0\x80", 0, Utf16Le(u"a")},
      {"a lone high surrogate in the host's text", "UTF-16LE", "UTF-8",
       Utf16Le(u"a\xD800"
               u"b"),
       0, "ab"},
      {"a lone low surrogate", "UTF-16LE", "UTF-8",
       Utf16Le(u"a\xDC00"
               u"b"),
       0, "ab"},
      {"a surrogate in UCS-2", "UCS-2LE", "UTF-8", Utf16Le(u"a\xD83D\xDE00z"), 0, "az"},
      {"UTF-32 past U+10FFFF, four bytes skipped", "UTF-32BE", "UTF-8",
       std::string("\0\0\0a\0\x11\0\0\0\0\0b", 12), 0, "ab"},
      {"UCS-4 takes values up to 0x7FFFFFFF; UTF-8 leaves them out", "UCS-4BE", "UTF-8",
       std::string("\0\0\0a\x7F\xFF\xFF\xFF\x80\0\0\0\0\0\0b", 16), 0, "ab"},
      {"one byte in a multibyte charset", "SHIFT_JIS", "UTF-8", "a\x85z", 0, "az"},
      {"into a target charset", "UTF-8", "ISO-8859-1", "caf\xC3\xA9\xFF!", 0, "caf\xE9!"},
  });
}

// Without a byte order mark the UTF-16, UCS-2, UTF-32 and UCS-4 families are
// big-endian; a mark anywhere sets the order of what follows and is no
// character. UTF-16 and UTF-32 are written after a mark, UCS-2 and UCS-4
// without one, all big-endian.
TEST(ConvertCharset, ByteOrderWithoutAMarkIsBigEndian) {
  using std::string;
  // In 00 68 FF FE 69 00 the "h" is read big-endian, the mark turns the order, and 69 00 is then
  // "i". The UTF-32 output row uses "hi!" because three input bytes allow 16 bytes, exactly a mark
  // and three characters; "hi" would need 12 with 11 allowed. The lone DC00 is skipped, and the
  // mark must not be written by itself.
  ExpectConversions({
      {"UTF-16 read big-endian", "UTF-16", "UTF-8", string("\0h\0i", 4), 0, "hi"},
      {"UCS-2 read big-endian", "UCS-2", "UTF-8", string("\0h\0i", 4), 0, "hi"},
      {"UTF-32 read big-endian", "UTF-32", "UTF-8", string("\0\0\0h", 4), 0, "h"},
      {"UCS-4 read big-endian", "UCS-4", "UTF-8", string("\0\0\0h", 4), 0, "h"},
      {"a little-endian mark is honoured", "UTF-16", "UTF-8", string("\xFF\xFEh\0i\0", 6), 0, "hi"},
      {"a big-endian mark is consumed", "UTF-16", "UTF-8", string("\xFE\xFF\0h", 4), 0, "h"},
      {"a mark in the middle switches the order", "UTF-16", "UTF-8", string("\0h\xFF\xFEi\0", 6), 0,
       "hi"},
      {"UTF-32 with a little-endian mark", "UTF-32", "UTF-8", string("\xFF\xFE\0\0h\0\0\0", 8), 0,
       "h"},
      {"named orders take a mark as a character", "UTF-16BE", "UTF-8", string("\xFE\xFF\0h", 4), 0,
       "\xEF\xBB\xBFh"},
      {"UTF-16 written big-endian after a mark", "UTF-8", "UTF-16", "hi", 0,
       string("\xFE\xFF\0h\0i", 6)},
      {"UTF-32 written big-endian after a mark", "UTF-8", "UTF-32", "hi!", 0,
       string("\0\0\xFE\xFF\0\0\0h\0\0\0i\0\0\0!", 16)},
      {"UCS-2 written big-endian", "UTF-8", "UCS-2", "hi", 0, string("\0h\0i", 4)},
      {"UCS-4 written big-endian", "UTF-8", "UCS-4", "hi", 0, string("\0\0\0h\0\0\0i", 8)},
      {"UCS-2 leaves out what it cannot hold", "UTF-8", "UCS-2", "a\xF0\x9F\x98\x80z", 0,
       string("\0a\0z", 4)},
      {"no mark for a text of which nothing is written", "UTF-16LE", "UTF-16", Utf16Le(u"\xDC00"),
       0, ""},
  });
}

// The decision to leave a character out follows the converter's shift state.
TEST(ConvertCharset, StatefulCharsetsKeepTheirShiftState) {
  // After 80 is skipped, "0!" still counts as one two-byte character, E4 BA 9C in UTF-8; a reset
  // to ASCII would have given the two letters. Towards ISO-2022-JP the dropped U+00E9 causes no
  // extra escape, so 46 7C and 4B 5C share one run. In UTF-7, AOk is the base64 of 00 E9.
  ExpectConversions({
      {"kanji that Latin-1 lacks are left out whole", "ISO-2022-JP", "ISO-8859-1",
       "A\x1B$B0!q!\x1B(BZ", 0, "AZ"},
      {"an invalid JIS pair is skipped a byte at a time", "ISO-2022-JP", "UTF-8", "\x1B$B)!\x1B(BZ",
       0, "Z"},
      {"after a skipped byte the shift state still holds", "ISO-2022-JP", "UTF-8",
       "\x1B$B\x80"
       "0!\x1B(BZ",
       0, "\xE4\xBA\x9CZ"},
      {"a stateful target shifts in and out around what is left out", "UTF-16LE", "ISO-2022-JP",
       Utf16Le(u"\u65e5\u00e9\u672c"), 0, "\x1B$B\x46\x7C\x4B\x5C\x1B(B"},
      {"UTF-7 in a base64 run", "UTF-7", "UTF-8", "a+AOk-b", 0,
       "a\xC3\xA9"
       "b"},
  });
}

TEST(ConvertCharset, OutputBufferIsFiveTimesTheInputPlusOneAndZeroFilled) {
  const std::string input = Utf16Le(u"h\u00e9llo");
  uint8_t* output = nullptr;
  uint32_t length = 0;
  // Taken just before the call, so that the difference below is the output block alone and working
  // memory left unfreed would show.
  const uint64_t bytes = ShrLiveBytes();
  ASSERT_EQ(ConvertCharset("UTF-16LE", "UTF-8", reinterpret_cast<const uint8_t*>(input.data()), 10,
                           &output, &length),
            0);
  // Five characters, one of which takes two bytes, make 6; the block is 5 * 10 + 1 = 51 bytes.
  EXPECT_EQ(length, 6u);
  EXPECT_EQ(ShrLiveBytes() - bytes, 51u);
  for (uint32_t i = length; i < 51; ++i) EXPECT_EQ(output[i], 0) << i;
  ShrRelease(output);
}

// Conversions on memory that the heap has just had back dirty, one block
// from the heap itself and one large enough for the huge-page hint: the bytes
// are exact and the whole tail of the 5n+1 block is zero.
TEST(ConvertCharset, OutputIsExactWithAZeroTailOnReusedMemory) {
  // Both sizes divide by the three units added per turn, so the texts have exactly these lengths:
  // 12000 input bytes with a block of 60001, and 6291456 with a block of 31457281, which still
  // fits 32 bits.
  for (const size_t units : {size_t{6000}, size_t{3} << 20}) {
    std::u16string text;
    std::string expected;
    while (text.size() < units) {
      text += u"a\u00e9\u65e5";
      expected += "a\xC3\xA9\xE6\x97\xA5";
    }
    const std::string input = Utf16Le(text);
    const auto length = static_cast<uint32_t>(input.size());
    const uint32_t capacity = 5 * length + 1;
    // The block has the size of the coming output and is filled with FF before release, so if the
    // heap hands it out again, a tail that was not cleared shows as nonzero.
    void* dirty = ShrAllocate(capacity);
    ASSERT_NE(dirty, nullptr);
    std::memset(dirty, 0xFF, capacity);
    ShrRelease(dirty);
    const uint64_t bytes = ShrLiveBytes();
    uint8_t* output = nullptr;
    uint32_t produced = 0;
    ASSERT_EQ(ConvertCharset("UTF-16LE", "UTF-8", reinterpret_cast<const uint8_t*>(input.data()),
                             length, &output, &produced),
              0);
    EXPECT_EQ(ShrLiveBytes() - bytes, capacity);
    ASSERT_EQ(produced, expected.size());
    EXPECT_EQ(std::memcmp(output, expected.data(), produced), 0) << units;
    // Counting first gives one check per size instead of one for each of millions of bytes.
    uint32_t nonzero = 0;
    for (uint32_t i = produced; i < capacity; ++i) nonzero += output[i] != 0 ? 1 : 0;
    EXPECT_EQ(nonzero, 0u) << units;
    ShrRelease(output);
  }
}

TEST(ConvertCharset, RefusesWithoutHarm) {
  const uint64_t blocks = ShrLiveBlocks();
  const std::string input = Utf16Le(u"a");
  const auto* bytes = reinterpret_cast<const uint8_t*>(input.data());
  uint8_t sentinel = 0;
  // A refusal must write neither output, so both start with values that any write would change; a
  // null start could not tell "untouched" from "set to null".
  uint8_t* output = &sentinel;  // must stay untouched
  uint32_t length = 77;
  EXPECT_EQ(ConvertCharset("UTF-16LE", "UTF-8", nullptr, 2, &output, &length), -1);
  EXPECT_EQ(ConvertCharset("UTF-16LE", "UTF-8", bytes, 0, &output, &length), -1);
  // The converter specification NAME//IGNORE holds at most 260 bytes.
  const std::string tooLong(252, 'A');
  // "//IGNORE" adds 8 bytes and the terminating zero one more. 251 letters make exactly 260, so
  // the name gets as far as the lookup and fails there with EILSEQ; 252 make 261 and are refused
  // with -1 beforehand.
  const std::string longest(251, 'A');
  EXPECT_EQ(ConvertCharset("UTF-16LE", tooLong.c_str(), bytes, 2, &output, &length), -1);
  EXPECT_EQ(ConvertCharset("UTF-16LE", longest.c_str(), bytes, 2, &output, &length), EILSEQ);
  // The same arguments would convert with memory available, so this -1 comes from the failed
  // allocation.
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
  // Four units a turn make 50000 turns: 400000 input bytes, and 150000 output bytes once each
  // U+65E5 is dropped.
  while (text.size() < 200000) {
    text += u"a\u00e9\u65e5z";
    expected += "a\xE9z";
  }
  const Converted result = Convert("UTF-16LE", "ISO-8859-1", Utf16Le(text));
  ASSERT_EQ(result.status, 0);
  // The size is compared first, so a loss is reported as a number before the long texts are.
  EXPECT_EQ(result.bytes.size(), expected.size());
  EXPECT_EQ(result.bytes, expected);
}

}  // namespace
}  // namespace RESTClient
