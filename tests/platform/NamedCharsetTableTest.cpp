// Conversions between named charsets, one table for both platforms: glibc's
// iconv on Linux, the Windows code pages on Windows. Each case decodes into
// UTF-8 or encodes from it. Where the two legitimately differ (a byte that
// one table defines and the other does not), a case says what Windows gives
// and why; where Windows itself may lack the code page (Wine lacks several),
// the case names it, and without it the charset is unknown there.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"
#include "Conversions.h"
#include "platform/CharsetConverter.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace RESTClient::platform {
namespace {

using testing::HexBytes;

// What one conversion gave or should give. The bytes are empty for every result other than
// kConverted, so a test can compare both fields without looking at the result first.
struct Outcome {
  CharsetConversion result;
  std::string bytes;
};

Outcome Converted(std::string bytes) {
  return {CharsetConversion::kConverted, std::move(bytes)};
}

// Failures carry no bytes because Convert discards whatever was written before the failure.
const Outcome kUnknown{CharsetConversion::kUnknownCharset, ""};
const Outcome kIncomplete{CharsetConversion::kIncompleteInput, ""};

// One row of the table. The last two members have defaults, so a row names them only where Windows
// differs. The rows use designated initializers, which C++ requires in the order of declaration,
// so moving a member means reordering the rows.
struct CharsetCase {
  const char* name;
  const char* source;
  const char* target;
  std::string input;
  Outcome expected;
  // What Windows gives where its code page and glibc's table differ.
  std::optional<Outcome> onWindows = std::nullopt;
  // The code page that carries the charset on Windows, for those that a
  // system may lack: there the charset is unknown.
  uint32_t codePage = 0;
};

// The input is shown in hex because its raw bytes belong to many charsets and would garble a
// terminal or log.
void PrintTo(const CharsetCase& c, std::ostream* os) {
  *os << c.name << " (" << c.source << " -> " << c.target << ") [" << HexBytes(c.input) << "]";
}

// Picks the outcome for the platform the test runs on. On Windows a missing code page outranks the
// other two, since no conversion can take place; next comes the Windows result, if the row has
// one. Elsewhere both Windows members are ignored.
Outcome ExpectedHere(const CharsetCase& c) {
#if defined(_WIN32)
  // The question is put to the running system, as the same test program may meet different sets of
  // code pages. Zero means that the row expects its code page to be present. For Iso2022Jp, a
  // system without 50220 must report an unknown charset in both directions.
  if (c.codePage != 0 && IsValidCodePage(c.codePage) == FALSE) return kUnknown;
  if (c.onWindows) return *c.onWindows;
#endif
  return c.expected;
}

// Runs one conversion in a buffer that is large enough for the table's cases and packs the result
// into an Outcome. For the single byte 80 of windows-1252 that is 6 bytes of room for the 3 bytes
// of the euro sign.
Outcome Convert(const char* source, const char* target, const std::string& input) {
  // Five times the input and one, as the module gives.
  std::vector<uint8_t> output(5 * input.size() + 1, 0x5A);
  size_t produced = 0;
  const CharsetConversion result =
      ConvertCharsetBytes(source, target, reinterpret_cast<const uint8_t*>(input.data()),
                          input.size(), output.data(), output.size(), &produced);
  // The output and the count are used only after success, so partial output cannot influence a
  // comparison.
  if (result != CharsetConversion::kConverted) return {result, ""};
  // The explicit length leaves out the unused filler behind the output and would keep a zero byte
  // inside it.
  return Converted(std::string(reinterpret_cast<const char*>(output.data()), produced));
}

class NamedCharsetTable : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(NamedCharsetTable, ConvertsAsExpectedOnThisPlatform) {
  const CharsetCase& c = GetParam();
  const Outcome expected = ExpectedHere(c);
  const Outcome actual = Convert(c.source, c.target, c.input);
  // The enumerators are compared as integers so that a failure prints plain numbers.
  EXPECT_EQ(static_cast<int>(actual.result), static_cast<int>(expected.result));
  EXPECT_EQ(HexBytes(actual.bytes), HexBytes(expected.bytes));
}

// Each charset both ways: its bytes decoded into UTF-8, and UTF-8 encoded
// into its bytes.
std::vector<CharsetCase> BothWays(const char* name, const char* charset, const std::string& bytes,
                                  const std::string& utf8, uint32_t codePage = 0) {
  // The second row is the first with source and target, and input and output, exchanged. A pair of
  // texts therefore fits only if the charset's encoder produces exactly these bytes; a character
  // with two encodings, or one the target drops, belongs in another group.
  return {
      {.name = name,
       .source = charset,
       .target = "UTF-8",
       .input = bytes,
       .expected = Converted(utf8),
       .codePage = codePage},
      {.name = name,
       .source = "UTF-8",
       .target = charset,
       .input = utf8,
       .expected = Converted(bytes),
       .codePage = codePage},
  };
}

// Collects the rows in a vector because each BothWays call contributes two of them, which a plain
// list of values could not take directly.
std::vector<CharsetCase> RoundTripCases() {
  std::vector<CharsetCase> cases;
  // Takes the pair by value and moves its rows out, which spares copying their strings.
  const auto add = [&cases](std::vector<CharsetCase> more) {
    for (CharsetCase& c : more) cases.push_back(std::move(c));
  };
  // 8E and 9D are letters in windows-1250 but control characters in ISO-8859-2, so confusing the
  // two Central European charsets would show.
  add(BothWays("Windows1250", "windows-1250", "\x8Elu\x9Dou\xE8k\xFD",
               "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD"));
  add(BothWays("Windows1251", "windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2",
               "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"));
  // 80 is the euro sign here and a control character in ISO-8859-1, which tells these two apart.
  add(BothWays("Windows1252", "windows-1252", "\x80 caf\xE9", "\xE2\x82\xAC caf\xC3\xA9"));
  add(BothWays("Windows1253", "windows-1253", "\xD9\xEC\xDD\xE3\xE1",
               "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"));
  add(BothWays("Windows1254", "windows-1254", "I\xFE\xFDk", "I\xC5\x9F\xC4\xB1k"));
  // The bytes and the UTF-8 text hold the letters in the same logical order; nothing is reversed
  // for right-to-left display.
  add(BothWays("Windows1255", "windows-1255", "\xF9\xEC\xE5\xED",
               "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
  add(BothWays("Windows1256", "windows-1256", "\xD3\xE1\xC7\xE3",
               "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"));
  add(BothWays("Windows1257", "windows-1257", "\xC0\xFEuolas", "\xC4\x84\xC5\xBEuolas"));
  add(BothWays("Windows1258", "windows-1258", "\xD0\xE0", "\xC4\x90\xC3\xA0"));
  add(BothWays("Cp1252Alias", "CP1252", "\x80", "\xE2\x82\xAC"));
  add(BothWays("Iso8859_1", "ISO-8859-1", "caf\xE9 \xFF", "caf\xC3\xA9 \xC3\xBF"));
  // The d is written as \x64 because a plain d would be read as a further digit of the escape
  // before it.
  add(BothWays("Iso8859_2", "ISO-8859-2", "\xA3\xF3\x64\xBC", "\xC5\x81\xC3\xB3\x64\xC5\xBA"));
  // For these letters the code point is the byte less A0 plus 400 hex: BC gives 41C, which is D0
  // 9C in UTF-8. The last letter, 440, passes into the next lead byte, D1.
  add(BothWays("Iso8859_5", "ISO-8859-5", "\xBC\xD8\xE0", "\xD0\x9C\xD0\xB8\xD1\x80"));
  // These Greek letters have the same bytes in windows-1253, so both rows expect the same UTF-8.
  add(BothWays("Iso8859_7", "ISO-8859-7", "\xD9\xEC\xDD\xE3\xE1",
               "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1"));
  add(BothWays("Iso8859_8", "ISO-8859-8", "\xF9\xEC\xE5\xED", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
  add(BothWays("Iso8859_9", "ISO-8859-9", "I\xFE\xFDk", "I\xC5\x9F\xC4\xB1k"));
  add(BothWays("Iso8859_13", "ISO-8859-13", "\xC0\xFEuolas", "\xC4\x84\xC5\xBEuolas"));
  // ISO-8859-15 puts the euro sign at A4 and the oe ligature at BD, where ISO-8859-1 has a
  // currency sign and a fraction. Treating the charset as Latin-1 would fail on both bytes.
  add(BothWays("Iso8859_15", "ISO-8859-15", "\xA4\xBD", "\xE2\x82\xAC\xC5\x93"));
  add(BothWays("Latin1Alias", "latin1", "\xE9", "\xC3\xA9"));
  add(BothWays("UsAscii", "US-ASCII", "plain text", "plain text"));
  // The UTF-8 text equals that of the Windows1251 row while the bytes differ, the first letter
  // being F0 here and CF there.
  add(BothWays("Koi8R", "KOI8-R", "\xF0\xD2\xC9\xD7\xC5\xD4",
               "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"));
  // Both bytes are Ukrainian letters in KOI8-U and box-drawing characters in KOI8-R, so falling
  // back to KOI8-R would be noticed.
  add(BothWays("Koi8U", "KOI8-U", "\xBD\xA4", "\xD2\x90\xD1\x94"));
  add(BothWays("Macintosh", "macintosh", "\x8E\xA5", "\xC3\xA9\xE2\x80\xA2"));
  add(BothWays("Cp437", "CP437", "\x82\xB0", "\xC3\xA9\xE2\x96\x91"));
  // 82 is the same letter in CP437 and CP850; the second byte separates them, since 9D is a yen
  // sign in CP437 and a stroked O here.
  add(BothWays("Cp850", "CP850", "\x82\x9D", "\xC3\xA9\xC3\x98"));
  // CP866 keeps its lower-case Cyrillic letters in two separate runs; E0 starts the second one,
  // while 8F is an upper-case letter.
  add(BothWays("Cp866", "CP866", "\x8F\xE0", "\xD0\x9F\xD1\x80"));
  // The second byte of 96 7B lies in the ASCII range, so it has to be consumed with its lead byte.
  // The final B1 is a halfwidth katakana that takes one byte in Shift_JIS and three in UTF-8.
  add(BothWays("ShiftJis", "Shift_JIS", "\x93\xFA\x96\x7B\x8C\xEA\xB1",
               "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xEF\xBD\xB1"));
  // 87 40 is a circled digit one from the vendor extensions, outside the JIS X 0208 standard set.
  add(BothWays("Windows31J", "Windows-31J", "\x87\x40", "\xE2\x91\xA0"));
  // The same text as in the ShiftJis row, except that EUC-JP needs the prefix 8E before the
  // halfwidth B1.
  add(BothWays("EucJp", "EUC-JP", "\xC6\xFC\xCB\xDC\xB8\xEC\x8E\xB1",
               "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xEF\xBD\xB1"));
  // 8F announces a JIS X 0212 character, so all three bytes form one character.
  add(BothWays("EucJpJisX0212", "EUC-JP", "\x8F\xB0\xA1", "\xE4\xB8\x82"));
  // ESC $ B switches to two-byte characters and ESC ( B back to ASCII. When encoding, the closing
  // escape has no input character of its own, so it appears only if the converter resets its shift
  // state at the end.
  add(BothWays("Iso2022Jp", "ISO-2022-JP", "\x1B$B\x46\x7C\x4B\x5C\x1B(B",
               "\xE6\x97\xA5\xE6\x9C\xAC", 50220));
  // The last pair, 81 40, lies outside GB2312 and so needs the larger GBK table; the row below
  // stays within GB2312.
  add(BothWays("Gbk", "GBK", "\xC4\xE3\xBA\xC3\x81\x40", "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x82"));
  add(BothWays("Gb2312AsGbk", "GB2312", "\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD"));
  // The first character takes two bytes and the second four, 81 30 84 36 for the yen sign U+00A5,
  // so both lengths occur in one text.
  add(BothWays("Gb18030", "GB18030", "\xC4\xE3\x81\x30\x84\x36", "\xE4\xBD\xA0\xC2\xA5", 54936));
  add(BothWays("Big5", "Big5", "\xA4\xA4\xA4\xE5", "\xE4\xB8\xAD\xE6\x96\x87"));
  add(BothWays("EucKr", "EUC-KR", "\xC7\xD1\xB1\xB9\xBE\xEE",
               "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4"));
  // The 16 bits of U+00E9, padded with two zero bits, split into 0, 14 and 36, which Base64 writes
  // as AOk. The hyphen ends the run; without it the b would be read as more Base64.
  add(BothWays("Utf7", "UTF-7", "a+AOk-b",
               "a\xC3\xA9"
               "b"));
  return cases;
}

// GoogleTest needs distinct names within an instantiation, so the target decides the suffix: Koi8R
// becomes Koi8R_Decode when UTF-8 is the target and Koi8R_Encode otherwise.
INSTANTIATE_TEST_SUITE_P(BothWays, NamedCharsetTable, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<CharsetCase>& testCase) {
                           // A case's two directions share its name.
                           return std::string(testCase.param.name) +
                                  (std::string(testCase.param.target) == "UTF-8" ? "_Decode"
                                                                                 : "_Encode");
                         });

// A character the target lacks is left out, never replaced by one that looks
// like it (no best fit); the shift state of a stateful target goes on
// around it.
INSTANTIATE_TEST_SUITE_P(
    Unconvertible, NamedCharsetTable,
    ::testing::Values(CharsetCase{.name = "EuroIntoLatin1",
                                  .source = "UTF-8",
                                  .target = "ISO-8859-1",
                                  .input = "a\xE2\x82\xAC"
                                           "b",
                                  .expected = Converted("ab")},
                      CharsetCase{.name = "MacronIntoWindows1252IsNoPlainA",
                                  .source = "UTF-8",
                                  .target = "windows-1252",
                                  .input = "\xC4\x80|\xC3\xA9",
                                  .expected = Converted("|\xE9")},
                      CharsetCase{.name = "HangulIntoShiftJis",
                                  .source = "UTF-8",
                                  .target = "Shift_JIS",
                                  .input = "\xE6\x97\xA5\xED\x95\x9C\xE6\x9C\xAC",
                                  .expected = Converted("\x93\xFA\x96\x7B")},
                      CharsetCase{.name = "MacronIntoGbkIsNoPlainA",
                                  .source = "UTF-8",
                                  .target = "GBK",
                                  .input = "\xEF\xBC\xA1\xC4\x80",
                                  .expected = Converted("\xA3\xC1")},
                      CharsetCase{.name = "KanaIntoKoi8R",
                                  .source = "UTF-8",
                                  .target = "KOI8-R",
                                  .input = "\xD0\x9F\xE3\x82\xA2!",
                                  .expected = Converted("\xF0!")},
                      CharsetCase{.name = "HangulIntoIso2022JpKeepsTheShift",
                                  .source = "UTF-8",
                                  .target = "ISO-2022-JP",
                                  .input = "\xE6\x97\xA5\xED\x95\x9C\xE6\x9C\xAC",
                                  .expected = Converted("\x1B$B\x46\x7C\x4B\x5C\x1B(B"),
                                  .codePage = 50220},
                      CharsetCase{.name = "EmojiIntoBig5",
                                  .source = "UTF-8",
                                  .target = "Big5",
                                  .input = "\xE4\xB8\xAD\xF0\x9F\x98\x80",
                                  .expected = Converted("\xA4\xA4")},
                      CharsetCase{.name = "EverythingLeftOutIsStillSuccess",
                                  .source = "UTF-8",
                                  .target = "US-ASCII",
                                  .input = "\xC3\xA9\xE2\x82\xAC",
                                  .expected = Converted("")}),
    testing::CaseName<CharsetCase>);

// Input that is invalid in the source is skipped a byte at a time, and the
// conversion goes on.
INSTANTIATE_TEST_SUITE_P(
    InvalidInput, NamedCharsetTable,
    ::testing::Values(CharsetCase{.name = "UnassignedByteInWindows1253",
                                  .source = "windows-1253",
                                  .target = "UTF-8",
                                  .input = "a\xAA"
                                           "b",
                                  .expected = Converted("ab")},
                      // Windows gives the five unassigned bytes of its code page the C1
                      // controls of the same value; glibc has none for them.
                      CharsetCase{.name = "UnassignedByteInWindows1252",
                                  .source = "windows-1252",
                                  .target = "UTF-8",
                                  .input = "a\x81"
                                           "b",
                                  .expected = Converted("ab"),
                                  .onWindows = Converted("a\xC2\x81"
                                                         "b")},
                      CharsetCase{.name = "EightBitByteInAscii",
                                  .source = "US-ASCII",
                                  .target = "UTF-8",
                                  .input = "a\xC1"
                                           "b",
                                  .expected = Converted("ab")},
                      CharsetCase{.name = "UnassignedPairInShiftJis",
                                  .source = "Shift_JIS",
                                  .target = "UTF-8",
                                  .input = "a\x85z",
                                  .expected = Converted("az")},
                      CharsetCase{.name = "InvalidByteInGbk",
                                  .source = "GBK",
                                  .target = "UTF-8",
                                  .input = "\xC4\xE3\xFF\xBA\xC3",
                                  .expected = Converted("\xE4\xBD\xA0\xE5\xA5\xBD")},
                      CharsetCase{.name = "InvalidByteInBig5",
                                  .source = "Big5",
                                  .target = "UTF-8",
                                  .input = "\xA4\xA4\xFF\xA4\xE5",
                                  .expected = Converted("\xE4\xB8\xAD\xE6\x96\x87")},
                      CharsetCase{.name = "InvalidByteInEucKr",
                                  .source = "EUC-KR",
                                  .target = "UTF-8",
                                  .input = "\xC7\xD1\xFF!",
                                  .expected = Converted("\xED\x95\x9C!")},
                      // A lead byte with a seven-bit byte after it is no EUC-JP pair; the
                      // seven-bit byte is read afresh.
                      CharsetCase{.name = "SevenBitSecondByteInEucJp",
                                  .source = "EUC-JP",
                                  .target = "UTF-8",
                                  .input = "\xAA'\xC6\xFC",
                                  .expected = Converted("'\xE6\x97\xA5")},
                      CharsetCase{.name = "EightBitByteInUtf7",
                                  .source = "UTF-7",
                                  .target = "UTF-8",
                                  .input = "a\x80"
                                           "b",
                                  .expected = Converted("ab")}),
    testing::CaseName<CharsetCase>);

// The input ends inside a character.
INSTANTIATE_TEST_SUITE_P(CutOff, NamedCharsetTable,
                         ::testing::Values(CharsetCase{.name = "ShiftJisLeadByte",
                                                       .source = "Shift_JIS",
                                                       .target = "UTF-8",
                                                       .input = "a\x93",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "EucJpLeadByte",
                                                       .source = "EUC-JP",
                                                       .target = "UTF-8",
                                                       .input = "a\xC6",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "EucJpSingleShift3",
                                                       .source = "EUC-JP",
                                                       .target = "UTF-8",
                                                       .input = "a\x8F\xB0",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "GbkLeadByte",
                                                       .source = "GBK",
                                                       .target = "UTF-8",
                                                       .input = "a\xC4",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "Big5LeadByte",
                                                       .source = "Big5",
                                                       .target = "UTF-8",
                                                       .input = "a\xA4",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "EucKrLeadByte",
                                                       .source = "EUC-KR",
                                                       .target = "UTF-8",
                                                       .input = "a\xC7",
                                                       .expected = kIncomplete},
                                           CharsetCase{.name = "Gb18030FourByteForm",
                                                       .source = "GB18030",
                                                       .target = "UTF-8",
                                                       .input = "a\x81\x30\x84",
                                                       .expected = kIncomplete,
                                                       .codePage = 54936},
                                           // Base64 bits that the end cuts off before they make
                                           // a character are dropped, not reported.
                                           CharsetCase{.name = "Utf7Base64",
                                                       .source = "UTF-7",
                                                       .target = "UTF-8",
                                                       .input = "a+AO",
                                                       .expected = Converted("a")}),
                         testing::CaseName<CharsetCase>);

// Names: any ASCII case; names that no converter answers to are refused.
INSTANTIATE_TEST_SUITE_P(Names, NamedCharsetTable,
                         ::testing::Values(CharsetCase{.name = "LowerCase",
                                                       .source = "shift_jis",
                                                       .target = "UTF-8",
                                                       .input = "\x93\xFA",
                                                       .expected = Converted("\xE6\x97\xA5")},
                                           CharsetCase{.name = "MixedCase",
                                                       .source = "UTF-8",
                                                       .target = "Windows-1251",
                                                       .input = "\xD0\x9F",
                                                       .expected = Converted("\xCF")},
                                           CharsetCase{.name = "NoSuchCharset",
                                                       .source = "NO-SUCH-CHARSET",
                                                       .target = "UTF-8",
                                                       .input = "a",
                                                       .expected = kUnknown},
                                           CharsetCase{.name = "NoSuchTarget",
                                                       .source = "UTF-8",
                                                       .target = "NO-SUCH-CHARSET",
                                                       .input = "a",
                                                       .expected = kUnknown},
                                           CharsetCase{.name = "QuotedName",
                                                       .source = "\"ISO-8859-1\"",
                                                       .target = "UTF-8",
                                                       .input = "a",
                                                       .expected = kUnknown},
                                           CharsetCase{.name = "EmptyName",
                                                       .source = "",
                                                       .target = "UTF-8",
                                                       .input = "a",
                                                       .expected = kUnknown},
                                           // No Windows code page carries ISO-8859-16.
                                           CharsetCase{.name = "Iso8859_16",
                                                       .source = "ISO-8859-16",
                                                       .target = "UTF-8",
                                                       .input = "\xAA",
                                                       .expected = Converted("\xC8\x98"),
                                                       .onWindows = kUnknown}),
                         testing::CaseName<CharsetCase>);

// Long texts cross every internal run of the converters: none of the
// convertible characters is lost, none of the invalid bytes comes through.
TEST(NamedCharsetLongText, UnconvertibleCharactersAmongConvertibleOnes) {
  std::string utf8;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    // Each round adds 8 bytes, of which the Hangul syllable has no Shift_JIS form and is left out.
    // The 4 bytes expected per round make 80,000 from 160,000. The literals are split because the
    // a would extend the hex escape before it.
    utf8 +=
        "\xE6\x97\xA5"
        "a\xED\x95\x9C"
        "z";  // 日a한z
    expected +=
        "\x93\xFA"
        "az";
  }
  const Outcome actual = Convert("UTF-8", "Shift_JIS", utf8);
  ASSERT_EQ(actual.result, CharsetConversion::kConverted);
  EXPECT_EQ(actual.bytes.size(), expected.size());
  // Compared as a bool so that a failure does not print the whole text; the size check above
  // already shows how much is missing or extra.
  EXPECT_TRUE(actual.bytes == expected);
}

TEST(NamedCharsetLongText, InvalidBytesAmongCharacters) {
  std::string input;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    // In every seventh round 85 and z form an unassigned pair. Only 85 may be skipped, and z must
    // come through as itself. These rounds are 4 bytes long and the others 3, so the characters
    // keep shifting against any fixed run length.
    input += i % 7 == 0 ? "\x93\xFA\x85z"
                        : "\x93\xFA"
                          "b";
    expected += i % 7 == 0 ? "\xE6\x97\xA5z"
                           : "\xE6\x97\xA5"
                             "b";
  }
  const Outcome actual = Convert("Shift_JIS", "UTF-8", input);
  ASSERT_EQ(actual.result, CharsetConversion::kConverted);
  EXPECT_EQ(actual.bytes.size(), expected.size());
  EXPECT_TRUE(actual.bytes == expected);
}

TEST(NamedCharsetLongText, SingleByteTextBothWays) {
  std::string latin;
  std::string utf8;
  for (int i = 0; i < 50000; ++i) {
    // Walks through the 96 values A0 to FF again and again. ISO-8859-1 bytes equal their code
    // points, so the UTF-8 form can be computed instead of listed.
    const auto byte = static_cast<unsigned char>(0xA0 + i % 0x60);
    latin += static_cast<char>(byte);
    // Code points from 80 to 7FF take two UTF-8 bytes, the upper bits in the first and the lower
    // six in the second: E9 gives C0 | 3 = C3 and 80 | 29 = A9.
    utf8 += static_cast<char>(0xC0 | (byte >> 6));
    utf8 += static_cast<char>(0x80 | (byte & 0x3F));
  }
  const Outcome decoded = Convert("ISO-8859-1", "UTF-8", latin);
  ASSERT_EQ(decoded.result, CharsetConversion::kConverted);
  EXPECT_TRUE(decoded.bytes == utf8);
  // The expected text of the first direction is the input of the second, so a failed decode does
  // not feed wrong bytes into the encode.
  const Outcome encoded = Convert("UTF-8", "ISO-8859-1", utf8);
  ASSERT_EQ(encoded.result, CharsetConversion::kConverted);
  EXPECT_TRUE(encoded.bytes == latin);
}

TEST(NamedCharsetOutput, TooSmallAnOutputIsReportedAndNotOverrun) {
  const std::string input = "plain text";
  for (const char* charset : {"Shift_JIS", "ISO-8859-1", "UTF-7"}) {
    // The buffer holds 8 bytes but the call is told of 2, so the other 6 show any write past the
    // stated capacity.
    std::vector<uint8_t> output(8, 0x5A);
    // An arbitrary starting value: the check below requires that a full output leaves the count
    // untouched, so callers must not read it after this result.
    size_t produced = 99;
    EXPECT_EQ(ConvertCharsetBytes(charset, "UTF-8", reinterpret_cast<const uint8_t*>(input.data()),
                                  input.size(), output.data(), 2, &produced),
              CharsetConversion::kOutputFull)
        << charset;
    EXPECT_EQ(produced, 99u) << charset;
    // Starts at 2 because the converter may have filled the bytes it was allowed before it ran out
    // of room.
    for (size_t i = 2; i < output.size(); ++i) EXPECT_EQ(output[i], 0x5A) << charset << " " << i;
  }
  // Now the encoding direction, with no room at all. windows-1252 lacks the first two characters
  // and leaves them out, so there it is the final C3 A9 alone that needs space and must still be
  // reported as a full output.
  for (const char* charset : {"Shift_JIS", "windows-1252", "UTF-7"}) {
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC\xC3\xA9";
    std::vector<uint8_t> output(8, 0x5A);
    size_t produced = 99;
    EXPECT_EQ(ConvertCharsetBytes("UTF-8", charset, reinterpret_cast<const uint8_t*>(utf8.data()),
                                  utf8.size(), output.data(), 0, &produced),
              CharsetConversion::kOutputFull)
        << charset;
    // With a capacity of 0 even the first byte is out of bounds.
    EXPECT_EQ(output[0], 0x5A) << charset;
  }
}

}  // namespace
}  // namespace RESTClient::platform
