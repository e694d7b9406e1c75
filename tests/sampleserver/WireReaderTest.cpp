// WireReader: lines and counted runs split from bytes that arrive in pieces
// of any size, the pieces fetched only as they are needed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "WireReader.h"

namespace RESTClient::sampleserver::test {
namespace {

// Hands out `pieces` one per fill, then the end of the stream; counts the
// fills asked for.
struct ScriptedBytes {
  std::vector<std::string> pieces;
  size_t fills = 0;

  WireReader reader(size_t longestLine = std::string::npos) {
    return WireReader(
        [this](std::string& buffer) {
          if (fills == pieces.size()) return false;
          buffer += pieces[fills++];
          return true;
        },
        longestLine);
  }
};

TEST(WireReader, LinesEndInLfWithOrWithoutCrAcrossPieces) {
  struct Case {
    const char* what;
    std::vector<std::string> pieces;
    std::vector<std::string> lines;  // before the end of the stream
  };
  const Case cases[] = {
      {"one piece", {"GET / HTTP/1.1\r\nHost: a\r\n\r\n"}, {"GET / HTTP/1.1", "Host: a", ""}},
      {"cut inside a line",
       {"GET / HT", "TP/1.1\r\nHo", "st: a\r\n"},
       {"GET / HTTP/1.1", "Host: a"}},
      {"cut between CR and LF", {"a\r", "\nb\r\n"}, {"a", "b"}},
      {"LF alone", {"a\nb\n\n"}, {"a", "b", ""}},
      {"a CR inside a line stays", {"a\rb\r\n"}, {"a\rb"}},
      {"one byte a piece", {"x", "y", "\r", "\n"}, {"xy"}},
  };
  for (const Case& c : cases) {
    ScriptedBytes bytes{c.pieces};
    WireReader reader = bytes.reader();
    for (const std::string& expected : c.lines) EXPECT_EQ(reader.line(), expected) << c.what;
    EXPECT_EQ(reader.line(), std::nullopt) << c.what;
  }
}

TEST(WireReader, AnUnfinishedLineAtTheEndIsNoLine) {
  ScriptedBytes bytes{{"complete\r\n", "cut off"}};
  WireReader reader = bytes.reader();
  EXPECT_EQ(reader.line(), "complete");
  EXPECT_EQ(reader.line(), std::nullopt);
  // Its bytes are still there for a reader of the rest.
  EXPECT_EQ(reader.rest(), "cut off");
}

TEST(WireReader, CountedRunsAcrossPiecesAndLinesAfterThem) {
  ScriptedBytes bytes{{"5\r\nhel", "lo\r\n", "0\r\n\r\n"}};
  WireReader reader = bytes.reader();
  EXPECT_EQ(reader.line(), "5");
  EXPECT_EQ(reader.exactly(7), "hello\r\n");
  EXPECT_EQ(reader.line(), "0");
  EXPECT_EQ(reader.exactly(0), "");
  EXPECT_EQ(reader.line(), "");
  EXPECT_FALSE(reader.hasBuffered());
  EXPECT_EQ(reader.exactly(1), std::nullopt);
}

TEST(WireReader, ARunLongerThanTheStreamIsNone) {
  ScriptedBytes bytes{{"abc", "de"}};
  WireReader reader = bytes.reader();
  EXPECT_EQ(reader.exactly(6), std::nullopt);
  EXPECT_EQ(bytes.fills, 2u);
}

TEST(WireReader, FetchesOnlyWhatItNeeds) {
  ScriptedBytes bytes{{"first\r\nsecond\r\n", "third\r\n"}};
  WireReader reader = bytes.reader();
  EXPECT_FALSE(reader.hasBuffered());
  EXPECT_EQ(reader.line(), "first");
  EXPECT_EQ(bytes.fills, 1u);
  EXPECT_TRUE(reader.hasBuffered());
  EXPECT_EQ(reader.line(), "second");
  EXPECT_EQ(bytes.fills, 1u);
  EXPECT_FALSE(reader.hasBuffered());
  EXPECT_EQ(reader.exactly(3), "thi");
  EXPECT_EQ(bytes.fills, 2u);
}

TEST(WireReader, TheRestIsEveryByteToTheEnd) {
  ScriptedBytes bytes{{"head\r\nbo", "d", "y"}};
  WireReader reader = bytes.reader();
  EXPECT_EQ(reader.line(), "head");
  EXPECT_EQ(reader.rest(), "body");
  EXPECT_FALSE(reader.hasBuffered());
  EXPECT_EQ(reader.rest(), "");
}

// A peer that sends no line end is not buffered without bound: once more
// than the longest line waits, no more is fetched for it.
TEST(WireReader, GivesUpALineThatGrowsTooLong) {
  ScriptedBytes bytes{{"0123", "4567", "89", "\r\n"}};
  WireReader reader = bytes.reader(8);
  EXPECT_EQ(reader.line(), std::nullopt);
  EXPECT_EQ(bytes.fills, 3u);

  ScriptedBytes withinLimit{{"0123", "4567", "\r\n"}};
  WireReader limited = withinLimit.reader(8);
  EXPECT_EQ(limited.line(), "01234567");
}

}  // namespace
}  // namespace RESTClient::sampleserver::test
