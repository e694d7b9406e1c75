// Columns whose texts pass the first of their blocks (4 MiB of units) and
// whose cells pass the first of their chunks (2^18 cells): texts that
// begin a new block, a text longer than a block, loads rolled back across
// blocks and chunks, and overwritten texts whose space is reclaimed.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// A text of `length` units that tells its row.
std::u16string TextOfRow(int32_t row, size_t length) {
  std::u16string text(length, static_cast<char16_t>(u'a' + row % 26));
  text[0] = static_cast<char16_t>(u'A' + row % 26);
  return text;
}

constexpr size_t kBlockUnits = size_t{1} << 21;

void ExpectRows(const DataTable& table, int32_t rows, size_t length, size_t longRow) {
  ASSERT_EQ(table.RowCount(), rows);
  for (int32_t row = 0; row < rows; ++row) {
    const size_t expected = static_cast<size_t>(row) == longRow ? 3 * kBlockUnits : length;
    const std::optional<DataTable::Cell> cell = table.CellAt(row, 0);
    ASSERT_TRUE(cell.has_value());
    ASSERT_EQ(cell->text, TextOfRow(row, expected)) << row;
    ASSERT_EQ(cell->text.data()[cell->text.size()], u'\0') << row;  // NUL after each text
  }
}

TEST(DataTableLargeColumn, TextsAcrossBlocksLoadsRolledBackAndSpaceReclaimed) {
  DataTable table;
  IDataBoundObject& object = table;
  ASSERT_EQ(table.AddColumn(u"v"), 0);
  // 12 MiB of units in texts of 10,000 (blocks end in the middle of none),
  // and one text of three blocks.
  const size_t length = 10000;
  const int32_t rows = 600;
  const size_t longRow = 250;
  for (int32_t row = 0; row < rows; ++row) {
    ASSERT_EQ(table.AddRow(), row);
    const size_t units = static_cast<size_t>(row) == longRow ? 3 * kBlockUnits : length;
    ASSERT_TRUE(table.SetString(row, 0, TextOfRow(row, units)));
  }
  ExpectRows(table, rows, length, longRow);

  // A load that adds 300,000 rows (two chunks of cells more) and texts in
  // new blocks, then rolls back.
  ASSERT_EQ(object.BeginLoad(kLoadAppend), 1);
  for (int32_t row = rows; row < rows + 300000; ++row) {
    ASSERT_EQ(object.AddRow(), row);
    if (row % 1000 == 0) {
      ASSERT_TRUE(table.SetString(row, 0, TextOfRow(row, length)));
    }
  }
  ASSERT_EQ(object.EndLoad(0), 1);
  ExpectRows(table, rows, length, longRow);

  // Rewriting every cell with a longer text leaves most of the space
  // unused, which the column takes back as it goes.
  for (int32_t row = 0; row < rows; ++row) {
    if (static_cast<size_t>(row) == longRow) continue;
    const std::u16string longer = TextOfRow(row, length + 1);
    ASSERT_TRUE(table.SetString(row, 0, longer));
  }
  ExpectRows(table, rows, length + 1, longRow);
}

}  // namespace
}  // namespace RESTClient::test
