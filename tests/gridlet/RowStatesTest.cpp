// Row states: every import leaves all rows unchanged; writes mark an
// unchanged row modified, new rows are added and stay added when written.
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
  ASSERT_EQ(Import(table, R"([{"a":1},{"a":2},{"a":3}])"), 3);
  EXPECT_EQ(States(table), "UUU");

  ASSERT_TRUE(table.SetNumberText(1, 0, u"20"));
  EXPECT_EQ(States(table), "UMU");
  ASSERT_TRUE(table.SetNull(1, 0));  // a second write: still modified
  EXPECT_EQ(States(table), "UMU");

  ASSERT_EQ(table.AddRow(), 3);
  EXPECT_EQ(States(table), "UMUA");
  ASSERT_TRUE(table.SetString(3, 0, u"new"));  // an added row stays added
  EXPECT_EQ(States(table), "UMUA");

  ASSERT_EQ(Import2(table, R"([{"a":5}])"), 1);  // every row, old ones too
  EXPECT_EQ(States(table), "UUUUU");
}

TEST(RowStates, AFailedImportKeepsTheStates) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1},{"a":2}])"), 2);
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
