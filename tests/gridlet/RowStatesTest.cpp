// Row states: an import leaves the rows it brings unchanged, an append
// keeps the states of the rows that were there; writes mark an unchanged
// row modified, new rows are added and stay added when written.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

std::string States(const DataTable& table) {
  std::string states;
  for (int32_t row = 0; row < table.RowCount(); ++row) {
    const int32_t state = table.RowState(row);
    states += state >= 0 && state <= kRowAdded ? "UMA"[state] : '?';
  }
  return states;
}

TEST(RowStates, FollowImportsAndEdits) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1},{"a":2},{"a":3}])"), kGridletImported);
  EXPECT_EQ(States(table), "UUU");

  ASSERT_TRUE(table.SetNumberText(1, 0, u"20"));
  EXPECT_EQ(States(table), "UMU");
  ASSERT_TRUE(table.SetNull(1, 0));  // a second write: still modified
  EXPECT_EQ(States(table), "UMU");

  ASSERT_EQ(table.AddRow(), 3);
  EXPECT_EQ(States(table), "UMUA");
  ASSERT_TRUE(table.SetString(3, 0, u"new"));  // an added row stays added
  EXPECT_EQ(States(table), "UMUA");

  ASSERT_EQ(Import2(table, R"([{"a":5}])"), kGridletImported);  // the old rows keep theirs
  EXPECT_EQ(States(table), "UMUAU");
  ASSERT_EQ(Import(table, R"([{"a":6}])"), kGridletImported);  // a replacement: all new
  EXPECT_EQ(States(table), "U");
}

// The host's pending edits survive the append of the next page: change
// tracking still exports them.
TEST(RowStates, AnAppendKeepsTheEditsPending) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"id":1},{"id":2}])"), kGridletImported);
  ASSERT_TRUE(table.SetNumberText(1, 0, u"20"));
  ASSERT_EQ(table.AddRow(), 2);
  ASSERT_TRUE(table.SetNumberText(2, 0, u"3"));
  ASSERT_EQ(Import2(table, R"([{"id":4,"new":true}])"), kGridletImported);
  EXPECT_EQ(States(table), "UMAU");
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(Utf8(exporter->ExportD(0, kExportToEnd, 0, 0, kExportToEnd, kExportChangedRows)),
            R"([{"id":20,"new":null},{"id":3,"new":null}])");
  EXPECT_EQ(Utf8(exporter->ExportD(0, kExportToEnd, 0, 0, kExportToEnd, kExportModifiedRows)),
            R"([{"id":20,"new":null}])");
  EXPECT_EQ(Utf8(exporter->ExportD(0, kExportToEnd, 0, 0, kExportToEnd, kExportAddedRows)),
            R"([{"id":3,"new":null}])");
}

TEST(RowStates, AFailedImportKeepsTheStates) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1},{"a":2}])"), kGridletImported);
  ASSERT_TRUE(table.SetBoolean(0, 0, true));
  ASSERT_EQ(table.AddRow(), 2);
  EXPECT_EQ(Import2(table, R"([{"a":3}, 4])"), kGridletNotATable);
  EXPECT_EQ(States(table), "MUA");
}

TEST(RowStates, AcceptChangesAndSetRowState) {
  DataTable table;
  ASSERT_EQ(table.AddRow(), 0);
  ASSERT_EQ(table.AddRow(), 1);
  EXPECT_EQ(States(table), "AA");
  EXPECT_EQ(table.AcceptChanges(), 1);
  EXPECT_EQ(States(table), "UU");
  EXPECT_EQ(table.SetRowState(1, kRowModified), 1);
  EXPECT_EQ(States(table), "UM");
  EXPECT_EQ(table.SetRowState(1, 3), -1);
  EXPECT_EQ(table.SetRowState(2, kRowAdded), -1);
  EXPECT_EQ(table.SetRowState(-1, kRowAdded), -1);
  EXPECT_EQ(States(table), "UM");
  EXPECT_EQ(table.GetRowState(2), -1);
}

}  // namespace
}  // namespace RESTClient::test
