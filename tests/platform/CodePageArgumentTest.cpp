// The Windows conventions of the conversion functions: counts of -1,
// measuring, too-small buffers and the arguments that are refused. On
// Windows the functions are the system's: the cases run against them too,
// except where the system answers otherwise (each such case says how); the
// module relies on none of those answers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "CaseName.h"
#include "platform/CodePage.h"

namespace RESTClient::platform {
namespace {

TEST(CodePageCounts, MinusOneDecodesThroughTheNul) {
  const char* text = "h\xC3\xA9llo";  // 6 bytes before the NUL
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, text, -1, nullptr, 0), 6);
  std::array<char16_t, 6> units{};
  ASSERT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, text, -1, units.data(), 6), 6);
  EXPECT_EQ(std::u16string(units.data(), 6), std::u16string(u"h\u00E9llo\0", 6));
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, text, -1, units.data(), 5), 0)
      << "no room for the NUL";
}

TEST(CodePageCounts, MinusOneEncodesThroughTheNul) {
  const char16_t* text = u"h\u00E9";
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, text, -1, nullptr, 0, nullptr, nullptr), 4);
  std::array<char, 4> bytes{};
  ASSERT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, text, -1, bytes.data(), 4, nullptr, nullptr), 4);
  EXPECT_EQ(std::memcmp(bytes.data(), "h\xC3\xA9\0", 4), 0);
}

TEST(CodePageCounts, EmptyTextThroughMinusOneIsTheNulAlone) {
  std::array<char16_t, 1> units{u'x'};
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, "", -1, units.data(), 1), 1);
  EXPECT_EQ(units[0], u'\0');
}

TEST(CodePageCounts, ExplicitCountStopsAtTheCountNotAtANul) {
  std::array<char16_t, 4> units{};
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, "ab\0c", 4, units.data(), 4), 4);
  EXPECT_EQ(std::u16string(units.data(), 4), std::u16string(u"ab\0c", 4));
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, "abcdef", 2, nullptr, 0), 2);
}

TEST(CodePageCounts, TooSmallBufferFailsWithoutWritingPastIt) {
  // Three units needed; capacity 2, with a guard unit after the buffer.
  std::array<char16_t, 3> units{u'x', u'x', u'#'};
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, "abc", 3, units.data(), 2), 0);
  EXPECT_EQ(units[2], u'#');
#if !defined(_WIN32)
  // A surrogate pair needs both units: one unit of room is not enough.
  // (Wine writes the high surrogate alone and reports 1 unit.)
  std::array<char16_t, 2> pair{u'x', u'#'};
  EXPECT_EQ(MultiByteToWideChar(kCodePageUtf8, 0, "\xF0\x9F\x98\x80", 4, pair.data(), 1), 0);
  EXPECT_EQ(pair[1], u'#');
#endif
  // Three bytes of a character that only partly fits.
  std::array<char, 3> bytes{'x', 'x', '#'};
  EXPECT_EQ(WideCharToMultiByte(kCodePageUtf8, 0, u"\u20AC", 1, bytes.data(), 2, nullptr, nullptr),
            0);
  EXPECT_EQ(bytes[2], '#');
}

struct RefusedDecode {
  const char* name;
  uint32_t codePage;
  uint32_t flags;
  const char* bytes;
  int32_t byteCount;
  bool withOutput;
  int32_t unitCapacity;
};

void PrintTo(const RefusedDecode& refused, std::ostream* os) {
  *os << refused.name;
}

class RefusedDecodeArguments : public ::testing::TestWithParam<RefusedDecode> {};

TEST_P(RefusedDecodeArguments, ReturnZero) {
  const RefusedDecode& refused = GetParam();
  std::array<char16_t, 8> units{};
  EXPECT_EQ(MultiByteToWideChar(refused.codePage, refused.flags, refused.bytes, refused.byteCount,
                                refused.withOutput ? units.data() : nullptr, refused.unitCapacity),
            0);
}

// A code page that no system has.
constexpr uint32_t kNoCodePage = 4711;

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDecodeArguments,
    ::testing::Values(RefusedDecode{"NoSuchCodePage", kNoCodePage, 0, "abc", 3, true, 8},
                      RefusedDecode{"NullBytes", kCodePageUtf8, 0, nullptr, 3, true, 8},
                      RefusedDecode{"NullBytesMinusOne", kCodePageUtf8, 0, nullptr, -1, true, 8},
                      RefusedDecode{"ZeroCount", kCodePageUtf8, 0, "abc", 0, true, 8},
                      RefusedDecode{"NegativeCapacity", kCodePageUtf8, 0, "abc", 3, true, -1},
                      RefusedDecode{"NullOutputWithCapacity", kCodePageUtf8, 0, "abc", 3, false,
                                    8}),
    testing::CaseName<RefusedDecode>);

#if !defined(_WIN32)
// Refused by the Linux layer, which knows two code pages and no flags. On
// Windows 1252 is a code page, MB_ERR_INVALID_CHARS (8) and MB_PRECOMPOSED
// (1) are flags, and Wine reads any negative count as -1: all convert.
INSTANTIATE_TEST_SUITE_P(
    LinuxCases, RefusedDecodeArguments,
    ::testing::Values(RefusedDecode{"UnknownCodePage", 1252, 0, "abc", 3, true, 8},
                      RefusedDecode{"Flags", kCodePageUtf8, 8, "abc", 3, true, 8},
                      RefusedDecode{"CountBelowMinusOne", kCodePageUtf8, 0, "abc", -2, true, 8},
                      RefusedDecode{"AnsiFlags", kCodePageAnsi, 1, "abc", 3, true, 8}),
    testing::CaseName<RefusedDecode>);
#endif

struct RefusedEncode {
  const char* name;
  uint32_t codePage;
  uint32_t flags;
  const char16_t* units;
  int32_t unitCount;
  bool withOutput;
  int32_t byteCapacity;
  const char* defaultChar;
  bool withUsedDefaultChar;
};

void PrintTo(const RefusedEncode& refused, std::ostream* os) {
  *os << refused.name;
}

class RefusedEncodeArguments : public ::testing::TestWithParam<RefusedEncode> {};

TEST_P(RefusedEncodeArguments, ReturnZeroAndLeaveTheFlag) {
  const RefusedEncode& refused = GetParam();
  std::array<char, 8> bytes{};
  int32_t usedDefaultChar = -7;
  EXPECT_EQ(WideCharToMultiByte(refused.codePage, refused.flags, refused.units, refused.unitCount,
                                refused.withOutput ? bytes.data() : nullptr, refused.byteCapacity,
                                refused.defaultChar,
                                refused.withUsedDefaultChar ? &usedDefaultChar : nullptr),
            0);
  EXPECT_EQ(usedDefaultChar, -7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedEncodeArguments,
    ::testing::Values(
        RefusedEncode{"NoSuchCodePage", kNoCodePage, 0, u"abc", 3, true, 8, nullptr, false},
        RefusedEncode{"NullUnits", kCodePageUtf8, 0, nullptr, 3, true, 8, nullptr, false},
        RefusedEncode{"ZeroCount", kCodePageUtf8, 0, u"abc", 0, true, 8, nullptr, false},
        RefusedEncode{"NegativeCapacity", kCodePageUtf8, 0, u"abc", 3, true, -8, nullptr, false},
        RefusedEncode{"NullOutputWithCapacity", kCodePageUtf8, 0, u"abc", 3, false, 8, nullptr,
                      false},
        RefusedEncode{"AnsiTooSmallWithoutFlag", kCodePageAnsi, 0, u"abc", 3, true, 2, nullptr,
                      false},
        RefusedEncode{"AnsiFlags", kCodePageAnsi, 2, u"abc", 3, true, 8, nullptr, true}),
    testing::CaseName<RefusedEncode>);

#if !defined(_WIN32)
// Refused by the Linux layer. On Windows 1252 is a code page, and Wine takes
// WC_NO_BEST_FIT_CHARS (0x400), a default character and its flag for UTF-8
// (the system's documentation refuses the last two), reads any negative
// count as -1, and sets the flag to 0 in a call that fails for want of room.
INSTANTIATE_TEST_SUITE_P(
    LinuxCases, RefusedEncodeArguments,
    ::testing::Values(
        RefusedEncode{"UnknownCodePage", 1252, 0, u"abc", 3, true, 8, nullptr, false},
        RefusedEncode{"Flags", kCodePageUtf8, 0x400, u"abc", 3, true, 8, nullptr, false},
        RefusedEncode{"CountBelowMinusOne", kCodePageUtf8, 0, u"abc", -5, true, 8, nullptr, false},
        RefusedEncode{"Utf8WithDefaultChar", kCodePageUtf8, 0, u"abc", 3, true, 8, "*", false},
        RefusedEncode{"Utf8WithUsedDefaultChar", kCodePageUtf8, 0, u"abc", 3, true, 8, nullptr,
                      true},
        RefusedEncode{"AnsiTooSmall", kCodePageAnsi, 0, u"abc", 3, true, 2, nullptr, true}),
    testing::CaseName<RefusedEncode>);
#endif

}  // namespace
}  // namespace RESTClient::platform
