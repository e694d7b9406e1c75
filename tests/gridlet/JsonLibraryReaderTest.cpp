// The import's JSON library (JsonBackend.h) against the own reader at the
// seam: a body with an array at the top is read by the library itself,
// split in pieces of any size, to the same staged table; what the library
// leaves to the own reader it says so, and the parse as a whole still
// answers what the own reader answers.
#include <gtest/gtest.h>

#include <string>

#include "gridlet/JsonBackend.h"
#include "gridlet/StagedTable.h"
#include "gridlet/TableParser.h"
#include "gridlet/TableSaxHandler.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {
namespace {

const uint8_t* BytesOf(const std::string& body) {
  return reinterpret_cast<const uint8_t*>(body.data());
}

uint32_t LengthOf(const std::string& body) {
  return static_cast<uint32_t>(body.size());
}

// The staged table as one text: columns, then each row's cells.
std::string Dump(const StagedTable& table) {
  std::string out;
  for (size_t column = 0; column < table.ColumnCount(); ++column) {
    out.append(table.ColumnName(column)).push_back('|');
  }
  for (size_t row = 0; row < table.RowCount(); ++row) {
    out.push_back('\n');
    for (size_t cell = table.RowBegin(row); cell < table.RowEnd(row); ++cell) {
      const StagedTable::Cell& value = table.CellAt(cell);
      out += std::to_string(value.column) + ":" + std::to_string(value.kind) + "=";
      out.append(table.TextOf(value)).push_back(' ');
    }
  }
  return out;
}

std::optional<JsonReadResult> ReadWithLibrary(const std::string& body, size_t pieceBytes) {
  StagedTable table;
  TableSaxHandler handler(table, false);
  return ReadJsonWithLibrary(body, handler, pieceBytes);
}

const std::string kRows =
    "\xEF\xBB\xBF [ {\"id\":1,\"name\":\"Zo\xC3\xAB\",\"score\":-0.50e+2,\"on\":true,"
    "\"none\":null,\"tags\":[\"a\",{\"b\":[1,\"\\u00e9\"]}],\"note\":\"line\\n\\\"q\\\" "
    "\\ud83d\\ude00\"},\n {\"id\":12345678901234567890,\"id\":\"again\",\"x\\u0041\":1e400},"
    "{} , {\"name\":\"\"} ]\n";

TEST(JsonLibraryReader, ReadsAnArrayOfRowsAsTheOwnReaderInPiecesOfAnySize) {
  if (!JsonLibraryPresent()) GTEST_SKIP() << "this build has no JSON library";
  StagedTable own;
  ASSERT_EQ(ParseTableWithOwnReader(BytesOf(kRows), LengthOf(kRows), own), 0);
  ASSERT_EQ(own.RowCount(), 4u);
  for (const size_t pieceBytes : {size_t{1}, size_t{7}, size_t{64}, kJsonLibraryPieceBytes}) {
    SCOPED_TRACE(pieceBytes);
    EXPECT_EQ(ReadWithLibrary(kRows, pieceBytes), JsonReadResult::kRead);
    StagedTable library;
    ASSERT_EQ(ParseTable(BytesOf(kRows), LengthOf(kRows), library, pieceBytes), 0);
    EXPECT_EQ(Dump(library), Dump(own));
  }
}

TEST(JsonLibraryReader, StopsWhereTheHandlerStops) {
  if (!JsonLibraryPresent()) GTEST_SKIP() << "this build has no JSON library";
  // The second element is no row: the handler stops there, before the
  // syntax error after it, as with the own reader.
  const std::string body = "[{\"a\":1}, 5, ]";
  EXPECT_EQ(ReadWithLibrary(body, 1), JsonReadResult::kStopped);
  StagedTable table;
  EXPECT_EQ(ParseTable(BytesOf(body), LengthOf(body), table, 1), kGridletNotATable);
}

struct LeftCase {
  const char* name;
  std::string body;
};

void PrintTo(const LeftCase& left, std::ostream* out) {
  *out << left.name;
}

// Bodies the library leaves to the own reader, with the status that the
// parse gives all the same.
class LeftToTheOwnReader : public testing::TestWithParam<LeftCase> {};

TEST_P(LeftToTheOwnReader, AnswersAsTheOwnReader) {
  if (!JsonLibraryPresent()) GTEST_SKIP() << "this build has no JSON library";
  const std::string& body = GetParam().body;
  for (const size_t pieceBytes : {size_t{1}, kJsonLibraryPieceBytes}) {
    SCOPED_TRACE(pieceBytes);
    EXPECT_EQ(ReadWithLibrary(body, pieceBytes), std::nullopt);
    StagedTable library;
    StagedTable own;
    EXPECT_EQ(ParseTable(BytesOf(body), LengthOf(body), library, pieceBytes),
              ParseTableWithOwnReader(BytesOf(body), LengthOf(body), own));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, LeftToTheOwnReader,
    testing::Values(
        LeftCase{"AnObjectAtTheTop", "{\"items\":[{\"a\":1}]}"}, LeftCase{"AnEmptyArray", "[ ]"},
        LeftCase{"ATrailingComma", "[{\"a\":1},]"},
        LeftCase{"AMissingComma", "[{\"a\":1} {\"b\":2}]"},
        LeftCase{"AnUnpairedSurrogate", "[{\"a\":\"\\ud800\"}]"},
        LeftCase{"AControlCharacter", "[{\"a\":\"\x01\"}]"},
        LeftCase{"InvalidUtf8", "[{\"a\":\"\xC3\"}]"}, LeftCase{"ALeadingZero", "[{\"a\":01}]"},
        // simdjson would skip what follows a value it was not
        // asked to read up to the next ',' or '}'.
        LeftCase{"AColonAfterAValue", "[{\"s\":\"a\":\\\"~\"},{\"s\":[\"a\":\\\"~\"]}]"},
        LeftCase{"ATokenAfterAValue", "[{\"s\":1 2},{\"s\":[1] x}]"},
        LeftCase{"ABareWord", "[{\"a\":nul}]"}, LeftCase{"TrailingBytes", "[{\"a\":1}] x"},
        LeftCase{"Truncated", "[{\"a\":1},{\"b\":"}),
    [](const testing::TestParamInfo<LeftCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace RESTClient::gridlet
