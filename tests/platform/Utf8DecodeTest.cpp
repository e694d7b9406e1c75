// Code page 65001 decoding: well-formed sequences of every length, the
// replacement of maximal subparts, and the ASCII fast path at every alignment.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "CaseName.h"
#include "Conversions.h"
#include "platform/CodePage.h"

namespace RESTClient::platform {
namespace {

using testing::Decode;
using testing::HexBytes;

// The input is a std::string rather than a C string because a case may hold a zero byte.
struct DecodeCase {
  const char* name;
  std::string bytes;
  std::u16string expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// DecodeCase. Failures then show the input as hex, since many inputs are not valid text.
void PrintTo(const DecodeCase& decodeCase, std::ostream* os) {
  *os << decodeCase.name << " [" << HexBytes(decodeCase.bytes) << "]";
}

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, GivesExpectedUnits) {
  const DecodeCase& decodeCase = GetParam();
  EXPECT_EQ(Decode(kCodePageUtf8, decodeCase.bytes), decodeCase.expected);
}

constexpr char16_t kFffd = u'\uFFFD';

// The cases sit at the edges where the sequence length changes or a range is cut out: U+07FF and
// U+0800, U+D7FF and U+E000, U+FFFF and U+10000. The zero byte needs the constructor with a
// length, as a plain literal would end before it. A leading byte order mark is expected to stay in
// the output as U+FEFF.
const std::vector<DecodeCase>& WellFormedCases() {
  static const std::vector<DecodeCase> cases = {
      DecodeCase{"Ascii", "Az~", u"Az~"},
      DecodeCase{"Nul", std::string("\0", 1), std::u16string(1, u'\0')},
      DecodeCase{"Delete", "\x7F", u"\x7F"},
      DecodeCase{"TwoByteFirst", "\xC2\x80", u"\u0080"},
      DecodeCase{"TwoByteLatin", "\xC3\xA9", u"\u00E9"},
      DecodeCase{"TwoByteLast", "\xDF\xBF", u"\u07FF"},
      DecodeCase{"ThreeByteFirst", "\xE0\xA0\x80", u"\u0800"},
      DecodeCase{"ThreeByteEuro", "\xE2\x82\xAC", u"\u20AC"},
      DecodeCase{"BeforeSurrogates", "\xED\x9F\xBF", u"\uD7FF"},
      DecodeCase{"AfterSurrogates", "\xEE\x80\x80", u"\uE000"},
      DecodeCase{"ByteOrderMarkStays", "\xEF\xBB\xBF\x41", u"\uFEFFA"},
      DecodeCase{"ThreeByteLast", "\xEF\xBF\xBF", u"\uFFFF"},
      DecodeCase{"FourByteFirst", "\xF0\x90\x80\x80", u"\U00010000"},
      DecodeCase{"FourByteEmoji", "\xF0\x9F\x98\x80", u"\U0001F600"},
      DecodeCase{"FourBytePlane4", "\xF1\x80\x80\x80", u"\U00040000"},
      DecodeCase{"FourByteLast", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      DecodeCase{"Mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", u"a\u00E9\u20AC\U0001F600z"}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(WellFormed, Utf8Decode, ::testing::ValuesIn(WellFormedCases()),
                         testing::CaseName<DecodeCase>);

// A lead with the continuation bytes that could still belong to a well-formed sequence becomes one
// U+FFFD, and a byte that fits nowhere becomes one of its own. E2 82 is a good beginning, so it
// gives one. In E0 80 AF the 80 cannot follow E0, which needs A0 to BF, so all three bytes are
// replaced separately. In the last case F1 80 80, E1 80 and C2 give one each before the b.
const std::vector<DecodeCase>& MaximalSubpartCases() {
  static const std::vector<DecodeCase> cases = {
      DecodeCase{"LoneContinuation", "\x80", {kFffd}},
      DecodeCase{"ContinuationRun", "\x80\xBF\x80", {kFffd, kFffd, kFffd}},
      DecodeCase{"OverlongC0", "\xC0\xAF", {kFffd, kFffd}},
      DecodeCase{"OverlongC1", "\xC1\xBF", {kFffd, kFffd}},
      DecodeCase{"OverlongThreeByte", "\xE0\x80\xAF", {kFffd, kFffd, kFffd}},
      DecodeCase{"OverlongFourByte", "\xF0\x80\x80", {kFffd, kFffd, kFffd}},
      DecodeCase{"OverlongFourByteFull", "\xF0\x8F\xBF\xBF", {kFffd, kFffd, kFffd, kFffd}},
      DecodeCase{"HighSurrogate", "\xED\xA0\x80", {kFffd, kFffd, kFffd}},
      DecodeCase{"LowSurrogate", "\xED\xBF\xBF", {kFffd, kFffd, kFffd}},
      DecodeCase{"AboveUnicode", "\xF4\x90\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
      DecodeCase{"LeadF5", "\xF5\x80\x80\x80", {kFffd, kFffd, kFffd, kFffd}},
      DecodeCase{"LeadFE", "\xFE", {kFffd}}, DecodeCase{"LeadFF", "\xFF", {kFffd}},
      DecodeCase{"TruncatedTwoByte", "\xC3", {kFffd}},
      DecodeCase{"TruncatedThreeByte", "\xE2\x82", {kFffd}},
      DecodeCase{"TruncatedFourByte", "\xF0\x9F\x98", {kFffd}},
      DecodeCase{"InterruptedTwoByte", "\xC3\x41", {kFffd, u'A'}},
      DecodeCase{"InterruptedThreeByte", "\xE1\x80\x41", {kFffd, u'A'}},
      DecodeCase{"InterruptedFourByte", "\xF0\x9F\x98\x41", {kFffd, u'A'}},
      DecodeCase{"InterruptedByLead", "\xE2\x82\xE2\x82\xAC", {kFffd, u'\u20AC'}},
      DecodeCase{"SequenceAfterReplacement", "\xFF\xC3\xA9", {kFffd, u'\u00E9'}},
      // The example of the Unicode standard for maximal subparts.
      DecodeCase{"StandardExample",
                 "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
                 {u'a', kFffd, kFffd, kFffd, u'b', kFffd, u'c', kFffd, kFffd, u'd'}}};
  return cases;
}

INSTANTIATE_TEST_SUITE_P(MaximalSubparts, Utf8Decode, ::testing::ValuesIn(MaximalSubpartCases()),
                         testing::CaseName<DecodeCase>);

// The decoder takes ASCII 16 bytes at a time, and decodes characters one by
// one only in the last 16 bytes of the input: a character that is not ASCII
// must come out right wherever it falls in those blocks, and so must the
// ASCII around it.
struct Piece {
  const char* name;
  std::string bytes;
  std::u16string units;
};

// The pieces shrink differently on decoding: two, three or four bytes become one, one or two
// units. After a piece the input and output positions therefore differ, which shows a decoder that
// confuses them. As no piece starts with a continuation byte, the truncated one can stand before
// any other and still give one U+FFFD.
const std::vector<Piece>& Pieces() {
  static const std::vector<Piece> pieces = {
      {"TwoByte", "\xC3\xA9", u"\u00E9"},
      {"ThreeByte", "\xE2\x82\xAC", u"\u20AC"},
      {"FourByte", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"InvalidByte", "\xFF", {kFffd}},
      {"Truncated", "\xE2\x82", {kFffd}},
  };
  return pieces;
}

// Distinct letters, so that a block copied to the wrong place shows.
std::string AsciiRun(size_t length, size_t seed) {
  std::string run;
  // Stays within the 94 printable characters from '!' to '~'. The step of 7 shares no factor with
  // 94, so the first 94 characters of a run all differ; seed 0 begins with '!', '(' and '/'. Runs
  // with different seeds start at different characters, so a mixed-up prefix and suffix show too.
  for (size_t i = 0; i < length; ++i) run += static_cast<char>('!' + (seed + i * 7) % 94);
  return run;
}

// Each char is converted to one unit by value, which is right only for ASCII. Where char is
// signed, a byte from 0x80 up would turn into a unit of 0xFF80 or more.
std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

TEST(Utf8DecodeFastPath, PieceAtEveryAlignment) {
  for (const Piece& piece : Pieces()) {
    // Up to 40 bytes before the piece put its start at every offset of a 16-byte block, with up to
    // two whole blocks ahead of it.
    for (size_t before = 0; before <= 40; ++before) {
      // With nothing after it the piece ends the input; with 16 or more bytes after it, it lies
      // wholly before the last 16 bytes. Both ways through the decoder are met.
      for (size_t after = 0; after <= 20; ++after) {
        const std::string prefix = AsciiRun(before, 0);
        const std::string suffix = AsciiRun(after, 50);
        const std::u16string expected = Widen(prefix) + piece.units + Widen(suffix);
        EXPECT_EQ(Decode(kCodePageUtf8, prefix + piece.bytes + suffix), expected)
            << piece.name << " after " << before << " and before " << after << " ASCII bytes";
      }
    }
  }
}

TEST(Utf8DecodeFastPath, LongAsciiRunsBetweenCharacters) {
  std::string bytes;
  std::u16string expected;
  for (size_t round = 0; round < 50; ++round) {
    // The run lengths go 0, 13, 26, 39, 52, 65, 8 and so on, without a repeat in the 50 rounds, as
    // 13 and 70 share no factor. The text is decoded once, at the end, so an error in one round
    // would also shift what follows.
    const std::string run = AsciiRun(round * 13 % 70, round);
    const Piece& piece = Pieces()[round % Pieces().size()];
    bytes += run + piece.bytes;
    expected += Widen(run) + piece.units;
  }
  EXPECT_EQ(Decode(kCodePageUtf8, bytes), expected);
}

// Every case of the tables again, amid enough ASCII that the decoder meets
// it in the middle of the text as well as in its last bytes.
TEST(Utf8DecodeFastPath, EveryCaseAmidAscii) {
  // The addresses stay valid because both tables are function-local statics returned by reference.
  for (const std::vector<DecodeCase>* cases : {&WellFormedCases(), &MaximalSubpartCases()}) {
    for (const DecodeCase& c : *cases) {
      // The lengths lie on both sides of a 16-byte block's edge. ASCII after a case cannot
      // continue a sequence cut short at its end, so the expected units of the table hold
      // unchanged.
      for (size_t before : {0u, 1u, 7u, 15u, 16u, 17u, 31u}) {
        for (size_t after : {0u, 1u, 3u, 15u, 16u, 17u, 40u}) {
          const std::string prefix = AsciiRun(before, 3);
          const std::string suffix = AsciiRun(after, 60);
          EXPECT_EQ(Decode(kCodePageUtf8, prefix + c.bytes + suffix),
                    Widen(prefix) + c.expected + Widen(suffix))
              << c.name << " after " << before << " and before " << after << " ASCII bytes";
        }
      }
    }
  }
}

// Two characters in one block, or right after each other.
TEST(Utf8DecodeFastPath, TwoPiecesAtEveryDistance) {
  for (const Piece& first : Pieces()) {
    for (const Piece& second : Pieces()) {
      for (size_t before = 0; before <= 17; ++before) {
        // A gap of 0 joins the pieces: the truncated E2 82 followed by E2 82 AC must give U+FFFD
        // and then the euro sign, not lose the second lead.
        for (size_t gap = 0; gap <= 17; ++gap) {
          const std::string prefix = AsciiRun(before, 1);
          const std::string middle = AsciiRun(gap, 20);
          // Twenty bytes of suffix keep both pieces out of the last 16 bytes, so it is the block
          // path that has to handle them.
          const std::string suffix = AsciiRun(20, 40);
          EXPECT_EQ(Decode(kCodePageUtf8, prefix + first.bytes + middle + second.bytes + suffix),
                    Widen(prefix) + first.units + Widen(middle) + second.units + Widen(suffix))
              << first.name << " after " << before << ", " << second.name << " " << gap << " later";
        }
      }
    }
  }
}

// Text without any ASCII: runs of one piece of every length.
TEST(Utf8DecodeFastPath, RunsOfCharactersBeyondAscii) {
  for (const Piece& piece : Pieces()) {
    std::string bytes;
    std::u16string expected;
    for (size_t length = 1; length <= 40; ++length) {
      // The text grows by one piece per pass and is decoded at each length, up to 160 bytes for
      // the four-byte piece.
      bytes += piece.bytes;
      expected += piece.units;
      // A truncated sequence before another lead is one U+FFFD of its own.
      EXPECT_EQ(Decode(kCodePageUtf8, bytes), expected) << length << " of " << piece.name;
      // The added letter means that the last piece is interrupted by another character instead of
      // by the end of the input. For the truncated piece these are different conditions with the
      // same single U+FFFD.
      EXPECT_EQ(Decode(kCodePageUtf8, bytes + "z"), expected + u"z")
          << length << " of " << piece.name << " and ASCII";
    }
  }
}

TEST(Utf8DecodeFastPath, AsciiOnlyOfEveryLength) {
  // The lengths cover every remainder modulo 16, from inputs shorter than a block up to four
  // blocks and six bytes. The length is also the seed, so successive runs differ from their first
  // character.
  for (size_t length = 1; length <= 70; ++length) {
    const std::string run = AsciiRun(length, length);
    EXPECT_EQ(Decode(kCodePageUtf8, run), Widen(run)) << length << " bytes";
  }
}

}  // namespace
}  // namespace RESTClient::platform
