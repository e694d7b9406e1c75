// Import replaces the table's columns and rows; Import2 appends rows,
// matches columns by name and adds the new ones. Both answer the number of
// rows they imported and leave every row unchanged.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

TEST(ImportModes, ImportReplacesColumnsAndRows) {
  DataTable table;
  FillSample(table);
  EXPECT_EQ(Import(table, R"([{"x":true}])"), 1);
  EXPECT_EQ(Dump(table), "x:boolean\nunchanged: true\n");
  EXPECT_EQ(Import(table, "[]"), 0);
  EXPECT_EQ(Dump(table), "\n");
}

TEST(ImportModes, Import2AppendsRowsAndAddsNewColumns) {
  DataTable table;
  FillSample(table);
  // "name" and "id" exist, in another order; "extra" is new.
  EXPECT_EQ(Import2(table, R"([{"name":"Cy","extra":false,"id":4},{"id":5}])"), 2);
  EXPECT_EQ(Dump(table),
            "id:number name:string tags:json extra:boolean\n"
            "unchanged: 1 | \"Ann\" | json [\"a\"] | null\n"
            "unchanged: 2 | \"Bob\" | null | null\n"
            "unchanged: 3.50 | null | null | null\n"
            "unchanged: 4 | \"Cy\" | null | false\n"
            "unchanged: 5 | null | null | null\n");
}

TEST(ImportModes, Import2WithOtherKindsMakesColumnsMixed) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"v":1}])"), 1);
  EXPECT_EQ(Import2(table, R"([{"v":"one"}])"), 1);
  EXPECT_EQ(Dump(table), "v:mixed\nunchanged: 1\nunchanged: \"one\"\n");
}

TEST(ImportModes, Import2IntoAnEmptyTableIsAnImport) {
  DataTable appended;
  DataTable imported;
  const std::string body = R"({"rows":[{"a":1,"b":[2]},{"b":null}]})";
  EXPECT_EQ(Import2(appended, body), 2);
  EXPECT_EQ(Import(imported, body), 2);
  EXPECT_EQ(Dump(appended), Dump(imported));
}

TEST(ImportModes, Import2OfNoRowsStillAddsItsColumnsAndAcceptsChanges) {
  DataTable table;
  FillSample(table);
  EXPECT_EQ(Import2(table, "{}"), 1);  // one empty row
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_EQ(Import2(table, "[]"), 0);
  EXPECT_EQ(table.RowCount(), 4);
  for (int32_t row = 0; row < table.RowCount(); ++row) {
    EXPECT_EQ(table.RowState(row), kRowUnchanged) << row;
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
  EXPECT_EQ(import->Import(bytes(first), static_cast<uint32_t>(first.size())), 2);
  EXPECT_EQ(import->Import2(bytes(second), static_cast<uint32_t>(second.size())), 1);
  EXPECT_EQ(import->Import2(bytes(second), static_cast<uint32_t>(second.size())), 1);
  EXPECT_EQ(ExportAll(table), R"([{"a":1},{"a":2},{"a":3},{"a":3}])");
  EXPECT_EQ(import->Import(bytes(second), static_cast<uint32_t>(second.size())), 1);
  EXPECT_EQ(ExportAll(table), R"([{"a":3}])");
}

}  // namespace
}  // namespace RESTClient::test
