// DataTable's operations that take a text must work when that text is a
// view of the table's own storage (a cell's text from GetCell, a column's
// name): the table may move or reallocate that storage while it writes.
// Under AddressSanitizer a stale view shows as a use after free.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// A column whose cells are copies of one cell, each write growing the
// column's text buffer, so that some write reallocates it while the text
// being written still lies in it.
TEST(DataTableAliasing, ACellCopiedIntoItsOwnColumn) {
  for (const size_t length : {size_t{3}, size_t{40}, size_t{1000}}) {
    SCOPED_TRACE(length);
    DataTable table;
    IDataBoundObject& object = table;
    ASSERT_EQ(table.AddColumn(u"v"), 0);
    const std::u16string original(length, u'x');
    ASSERT_EQ(table.AddRow(), 0);
    ASSERT_TRUE(table.SetString(0, 0, original));
    for (int32_t row = 1; row < 40; ++row) {
      ASSERT_EQ(table.AddRow(), row);
      const char16_t* text = nullptr;
      int32_t textLength = 0;
      ASSERT_EQ(object.GetCell(0, 0, &text, &textLength), kCellString);
      ASSERT_EQ(object.SetCell(row, 0, kCellString, text, textLength), 1);
    }
    for (int32_t row = 0; row < 40; ++row) EXPECT_EQ(table.CellAt(row, 0)->text, original) << row;
  }
}

// A cell written with a part of its own text, where the new text and the
// old one overlap in place.
TEST(DataTableAliasing, ACellWrittenWithAPartOfItself) {
  struct PartCase {
    const char* name;
    size_t offset;
    size_t length;
  };
  const PartCase cases[] = {
      {"Suffix", 2, 6},
      {"Prefix", 0, 5},
      {"Middle", 1, 4},
      {"Whole", 0, 8},
  };
  for (const PartCase& part : cases) {
    SCOPED_TRACE(part.name);
    DataTable table;
    ASSERT_EQ(table.AddColumn(u"v"), 0);
    ASSERT_EQ(table.AddRow(), 0);
    const std::u16string original = u"abcdefgh";
    ASSERT_TRUE(table.SetString(0, 0, original));
    const std::u16string_view own = table.CellAt(0, 0)->text;
    ASSERT_TRUE(table.SetString(0, 0, own.substr(part.offset, part.length)));
    EXPECT_EQ(table.CellAt(0, 0)->text, original.substr(part.offset, part.length));
  }
}

// The same for json and number cells, whose texts are checked before they
// are written.
TEST(DataTableAliasing, JsonAndNumberCellsCopiedWithinTheirColumn) {
  DataTable table;
  ASSERT_EQ(table.AddColumn(u"json"), 0);
  ASSERT_EQ(table.AddColumn(u"number"), 1);
  ASSERT_EQ(table.AddRow(), 0);
  ASSERT_TRUE(table.SetJson(0, 0, u"[1,2,3]"));
  ASSERT_TRUE(table.SetNumberText(0, 1, u"12345"));
  for (int32_t row = 1; row < 30; ++row) {
    ASSERT_EQ(table.AddRow(), row);
    ASSERT_TRUE(table.SetJson(row, 0, table.CellAt(row - 1, 0)->text));
    ASSERT_TRUE(table.SetNumberText(row, 1, table.CellAt(row - 1, 1)->text));
  }
  EXPECT_EQ(table.CellAt(29, 0)->text, u"[1,2,3]");
  EXPECT_EQ(table.CellAt(29, 1)->text, u"12345");
}

// A new column named after a cell's text, or after a part of a column's
// name, at every fill of the column vector: when it is full the columns
// move, short texts and names with them.
TEST(DataTableAliasing, AColumnNamedAfterTheTablesOwnText) {
  for (const bool fromCell : {true, false}) {
    SCOPED_TRACE(fromCell ? "a cell's text" : "a part of a name");
    DataTable table;
    IDataBoundObject& object = table;
    ASSERT_EQ(table.AddRow(), 0);
    for (int32_t column = 0; column < 40; ++column) {
      const std::u16string name = u"c" + Utf16(std::to_string(column)) + u"#";
      ASSERT_EQ(table.AddColumn(name), column);
      ASSERT_TRUE(table.SetString(0, column, u"v" + Utf16(std::to_string(column))));
    }
    for (int32_t added = 40; added < 80; ++added) {
      const char16_t* text = nullptr;
      int32_t length = 0;
      if (fromCell) {
        ASSERT_EQ(object.GetCell(0, added - 40, &text, &length), kCellString);
      } else {
        ASSERT_EQ(object.GetColumnName(added - 40, &text, &length), 1);
        --length;  // without the '#': a name not taken yet
      }
      const std::u16string expected(text, static_cast<size_t>(length));
      ASSERT_EQ(object.AddColumn(text, length, kColumnUntyped), added);
      EXPECT_EQ(table.ColumnName(added), expected);
      EXPECT_EQ(table.FindColumn(expected), added);
    }
  }
}

}  // namespace
}  // namespace RESTClient::test
