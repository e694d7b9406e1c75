// Import replaces the table's columns and rows; Import2 appends rows,
// matches columns by name and adds the new ones. Both answer
// kGridletImported, whatever the number of rows; the rows they import are
// unchanged, the rows that were there keep their states.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// A result that a retrieval hands on as its status: never a row count,
// which would read as an HTTP status (401, 404) or as a failure (0).
TEST(ImportResult, IsImportedWhateverTheRowCount) {
  for (const int32_t rows : {0, 1, 2, 401, 404}) {
    SCOPED_TRACE(rows);
    std::string body = "[";
    for (int32_t row = 0; row < rows; ++row) body += row == 0 ? "{}" : ",{}";
    body += "]";
    DataTable replaced;
    EXPECT_EQ(Import(replaced, body), kGridletImported);
    EXPECT_EQ(replaced.RowCount(), rows);
    DataTable appended;
    ASSERT_EQ(Import(appended, "[{}]"), kGridletImported);
    EXPECT_EQ(Import2(appended, body), kGridletImported);
    EXPECT_EQ(appended.RowCount(), rows + 1);
  }
}

TEST(ImportModes, ImportReplacesColumnsAndRows) {
  DataTable table;
  FillSample(table);
  EXPECT_EQ(Import(table, R"([{"x":true}])"), kGridletImported);
  EXPECT_EQ(Dump(table), "x:boolean\nunchanged: true\n");
  EXPECT_EQ(Import(table, "[]"), kGridletImported);
  EXPECT_EQ(Dump(table), "\n");
}

TEST(ImportModes, Import2AppendsRowsAndAddsNewColumns) {
  DataTable table;
  FillSample(table);
  // "name" and "id" exist, in another order; "extra" is new.
  EXPECT_EQ(Import2(table, R"([{"name":"Cy","extra":false,"id":4},{"id":5}])"), kGridletImported);
  EXPECT_EQ(Dump(table),
            "id:number name:string tags:json extra:boolean\n"
            "unchanged: 1 | \"Ann\" | json [\"a\"] | null\n"
            "modified: 2 | \"Bob\" | null | null\n"
            "added: 3.50 | null | null | null\n"
            "unchanged: 4 | \"Cy\" | null | false\n"
            "unchanged: 5 | null | null | null\n");
}

TEST(ImportModes, Import2WithOtherKindsMakesColumnsMixed) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"v":1}])"), kGridletImported);
  EXPECT_EQ(Import2(table, R"([{"v":"one"}])"), kGridletImported);
  EXPECT_EQ(Dump(table), "v:mixed\nunchanged: 1\nunchanged: \"one\"\n");
}

// The value a duplicate key replaced never reaches the table, so it
// cannot make the column mixed.
TEST(ImportModes, Import2WritesOnlyTheLastValueOfADuplicateKey) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1}])"), kGridletImported);
  EXPECT_EQ(Import2(table, R"([{"a":"x","a":2}])"), kGridletImported);
  EXPECT_EQ(Dump(table), "a:number\nunchanged: 1\nunchanged: 2\n");
}

TEST(ImportModes, Import2IntoAnEmptyTableIsAnImport) {
  DataTable appended;
  DataTable imported;
  const std::string body = R"({"rows":[{"a":1,"b":[2]},{"b":null}]})";
  EXPECT_EQ(Import2(appended, body), kGridletImported);
  EXPECT_EQ(Import(imported, body), kGridletImported);
  EXPECT_EQ(Dump(appended), Dump(imported));
}

TEST(ImportModes, Import2OfEmptyRowsKeepsTheStatesOfTheOthers) {
  DataTable table;
  FillSample(table);
  EXPECT_EQ(Import2(table, "{}"), kGridletImported);  // one empty row
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(Import2(table, "[]"), kGridletImported);
  EXPECT_EQ(table.RowCount(), 4);
  const int32_t states[] = {kRowUnchanged, kRowModified, kRowAdded, kRowUnchanged};
  for (int32_t row = 0; row < table.RowCount(); ++row) {
    EXPECT_EQ(table.RowState(row), states[row]) << row;
  }
}

TEST(ImportModes, OneInterfaceServesManyImports) {
  DataTable table;
  ImportInterface import = MakeImport(&table);
  ASSERT_NE(import, nullptr);
  const std::string first = R"([{"a":1},{"a":2}])";
  const std::string second = R"([{"a":3}])";
  const auto bytes = [](const std::string& body) {
    return reinterpret_cast<const uint8_t*>(body.data());
  };
  EXPECT_EQ(import->Import(bytes(first), static_cast<uint32_t>(first.size())), kGridletImported);
  EXPECT_EQ(import->Import2(bytes(second), static_cast<uint32_t>(second.size())), kGridletImported);
  EXPECT_EQ(import->Import2(bytes(second), static_cast<uint32_t>(second.size())), kGridletImported);
  EXPECT_EQ(ExportAll(table), R"([{"a":1},{"a":2},{"a":3},{"a":3}])");
  EXPECT_EQ(import->Import(bytes(second), static_cast<uint32_t>(second.size())), kGridletImported);
  EXPECT_EQ(ExportAll(table), R"([{"a":3}])");
}

}  // namespace
}  // namespace RESTClient::test
