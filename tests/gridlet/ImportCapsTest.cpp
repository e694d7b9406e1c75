// The caps of an import (GridletStatus.h): columns, cells, and cells in
// proportion to the values of the body, each at its boundary, for Import
// and for an Import2 into a table that holds rows already. A body beyond a
// cap answers kGridletBeyondCaps and leaves the table as it was.
#include <functional>

#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// One row with `keys` members k0, k1, ...
std::string RowOfKeys(int32_t keys, int32_t first = 0) {
  std::string row = "{";
  for (int32_t key = first; key < first + keys; ++key) {
    if (key > first) row += ',';
    row += "\"k" + std::to_string(key) + "\":1";
  }
  return row + "}";
}

// `rows` rows that each bring a key of their own: rows * rows cells from
// 2 * rows values.
std::string SparseRows(int32_t rows) {
  std::string body = "[";
  for (int32_t row = 0; row < rows; ++row) {
    if (row > 0) body += ',';
    body += "{\"k" + std::to_string(row) + "\":1}";
  }
  return body + "]";
}

// Bodies are made when a case runs: some are large.
struct CapCase {
  const char* name;
  std::function<std::string()> body;
  int32_t status;
};

void PrintTo(const CapCase& cap, std::ostream* out) {
  *out << cap.name;
}

constexpr auto kMaxCellRows = static_cast<size_t>(kGridletMaxCells);

// 1040 sparse rows make 1,081,600 cells, within 2^20 + 16 * 2080; 1041
// make 1,083,681, beyond 2^20 + 16 * 2082.
const CapCase kCaps[] = {
    {"AllTheColumnsAllowed", [] { return "[" + RowOfKeys(kGridletMaxColumns) + "]"; },
     kGridletImported},
    {"OneColumnTooMany", [] { return "[" + RowOfKeys(kGridletMaxColumns + 1) + "]"; },
     kGridletBeyondCaps},
    {"OneColumnTooManyInALaterRow",
     [] {
       return "[" + RowOfKeys(kGridletMaxColumns) + "," + RowOfKeys(1, kGridletMaxColumns) + "]";
     },
     kGridletBeyondCaps},
    {"OneColumnTooManyInAnObject", [] { return RowOfKeys(kGridletMaxColumns + 1); },
     kGridletBeyondCaps},
    {"SparseRowsWithinTheirValues", [] { return SparseRows(1040); }, kGridletImported},
    {"SparseRowsBeyondTheirValues", [] { return SparseRows(1041); }, kGridletBeyondCaps},
    {"TheSparseBodyOfThreeThousandRows", [] { return SparseRows(3000); }, kGridletBeyondCaps},
    {"AllTheEmptyRowsAllowed", [] { return RepeatedRows("{}", kMaxCellRows); }, kGridletImported},
    {"OneEmptyRowTooMany", [] { return RepeatedRows("{}", kMaxCellRows + 1); }, kGridletBeyondCaps},
};

class ImportCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(ImportCaps, HoldForImportAndImport2) {
  const std::string body = GetParam().body();
  for (const bool append : {false, true}) {
    SCOPED_TRACE(append ? "Import2" : "Import");
    DataTable table;
    const std::string before = Dump(table);
    const int32_t status = append ? Import2(table, body) : Import(table, body);
    EXPECT_EQ(status, GetParam().status);
    if (status != kGridletImported) {
      EXPECT_EQ(Dump(table), before);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Bodies, ImportCaps, ::testing::ValuesIn(kCaps), CaseName<CapCase>);

TEST(ImportCaps, ABodyBeyondACapLeavesAFilledTableAsItWas) {
  DataTable table;
  FillSample(table);
  const std::string before = Dump(table);
  EXPECT_EQ(Import(table, SparseRows(3000)), kGridletBeyondCaps);
  EXPECT_EQ(Import2(table, "[" + RowOfKeys(kGridletMaxColumns + 1) + "]"), kGridletBeyondCaps);
  EXPECT_EQ(Dump(table), before);
}

// An append counts the table it makes: new columns give every row that
// was there a cell, which the appended values must account for.
TEST(ImportCaps, AnAppendCountsTheRowsThatWereThere) {
  DataTable table;
  std::string rows = "[";
  for (int32_t row = 0; row < 2000; ++row) rows += row == 0 ? "{\"a\":1}" : ",{\"a\":1}";
  ASSERT_EQ(Import(table, rows + "]"), kGridletImported);
  const std::string before = Dump(table);
  // One row of 600 new keys: 2000 * 600 new cells from 601 values.
  const std::string wide = "[" + RowOfKeys(600) + "]";
  EXPECT_EQ(Import2(table, wide), kGridletBeyondCaps);
  EXPECT_EQ(Dump(table), before);
  // The same row with the old key only adds its own cells.
  EXPECT_EQ(Import2(table, R"([{"a":2}])"), kGridletImported);
  EXPECT_EQ(table.RowCount(), 2001);
  // As a new table it is small.
  DataTable fresh;
  EXPECT_EQ(Import(fresh, wide), kGridletImported);
}

TEST(ImportCaps, AnAppendCountsTheColumnsThatWereThere) {
  DataTable table;
  ASSERT_EQ(Import(table, "[" + RowOfKeys(kGridletMaxColumns - 1) + "]"), kGridletImported);
  EXPECT_EQ(Import2(table, "[" + RowOfKeys(2, kGridletMaxColumns - 1) + "]"), kGridletBeyondCaps);
  EXPECT_EQ(table.ColumnCount(), kGridletMaxColumns - 1);
  EXPECT_EQ(Import2(table, "[" + RowOfKeys(1, kGridletMaxColumns - 1) + "]"), kGridletImported);
  EXPECT_EQ(table.ColumnCount(), kGridletMaxColumns);
  // Keys the table has add no column: still taken.
  EXPECT_EQ(Import2(table, "[" + RowOfKeys(3) + "]"), kGridletImported);
  EXPECT_EQ(table.RowCount(), 3);
}

// A key given many times in a row counts once among the values.
TEST(ImportCaps, DuplicateKeysDoNotCountAsValues) {
  std::string body = "[";
  for (int32_t row = 0; row < 1041; ++row) {
    if (row > 0) body += ',';
    const std::string key = "\"k" + std::to_string(row) + "\":";
    body += "{" + key + "1," + key + "2," + key + "3," + key + "4}";
  }
  DataTable table;
  EXPECT_EQ(Import(table, body + "]"), kGridletBeyondCaps);
}

}  // namespace
}  // namespace RESTClient::test
