// DataTable's own API and its side of the data-bound object interface:
// columns, rows, checked cell writes, types, loads that roll back exactly.
#include <limits>

#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// AddColumn answers the new column's zero-based index, or -1 when it refuses. A refused call takes
// no index, so six calls with three refusals leave a count of 3.
TEST(DataTableColumns, NamesAreUniqueAndTypesKnown) {
  DataTable table;
  EXPECT_EQ(table.AddColumn(u"id", kColumnNumber), 0);
  EXPECT_EQ(table.AddColumn(u"name", kColumnString), 1);
  EXPECT_EQ(table.AddColumn(u""), 2);  // the empty name is a name
  EXPECT_EQ(table.AddColumn(u"id", kColumnString), -1);
  // "bad" is a fresh name, so the type is what gets this call and the next refused: 6 lies above
  // the known types and -1 below them.
  EXPECT_EQ(table.AddColumn(u"bad", 6), -1);
  EXPECT_EQ(table.AddColumn(u"bad", -1), -1);
  EXPECT_EQ(table.ColumnCount(), 3);
  EXPECT_EQ(table.FindColumn(u"name"), 1);
  EXPECT_EQ(table.FindColumn(u""), 2);
  // Lookup compares case exactly: "name" is column 1, "Name" is none.
  EXPECT_EQ(table.FindColumn(u"Name"), -1);
  EXPECT_EQ(table.ColumnType(0), kColumnNumber);
  EXPECT_EQ(table.ColumnType(2), kColumnUntyped);
  // Index 3 is one past the last column. The type answers -1 there, the name an empty optional,
  // which stays distinct from the empty name of column 2.
  EXPECT_EQ(table.ColumnType(3), -1);
  EXPECT_EQ(table.ColumnName(1), u"name");
  EXPECT_FALSE(table.ColumnName(3).has_value());
}

// Rows may come before the first column. AddColumn then has to give the rows already there a cell,
// or they would be shorter than the column list.
TEST(DataTableColumns, ANewColumnGivesEveryRowANullCell) {
  DataTable table;
  ASSERT_EQ(table.AddRow(), 0);
  ASSERT_EQ(table.AddRow(), 1);
  ASSERT_EQ(table.AddColumn(u"late"), 0);
  EXPECT_EQ(Dump(table), "late:untyped\nadded: null\nadded: null\n");
}

TEST(DataTableColumns, TheInterfaceTakesNamesWithTheirLength) {
  DataTable table;
  IDataBoundObject& object = table;
  // The zero in the middle shows that names are counted, not terminated: code that stopped at the
  // zero would take this name for "a" and refuse the next call as a duplicate.
  const char16_t name[] = {u'a', 0, u'b'};
  EXPECT_EQ(object.AddColumn(name, 3, kColumnString), 0);
  EXPECT_EQ(object.AddColumn(name, 1, kColumnString), 1);  // "a", another name
  // A null pointer is the empty name as long as the length is 0. With length 1 there is nothing to
  // read, and the call is refused.
  EXPECT_EQ(object.AddColumn(nullptr, 0, kColumnUntyped), 2);
  EXPECT_EQ(object.AddColumn(nullptr, 1, kColumnUntyped), -1);
  EXPECT_EQ(object.AddColumn(name, -1, kColumnUntyped), -1);
  EXPECT_EQ(object.FindColumn(name, 3), 0);
  // Two units, "a" and the zero, are a prefix of column 0's name and no column's whole name, so
  // nothing matches.
  EXPECT_EQ(object.FindColumn(name, 2), -1);
  const char16_t* text = nullptr;
  // A length no name can have, so that the comparison below depends on GetColumnName having
  // written it.
  int32_t length = -5;
  EXPECT_EQ(object.GetColumnName(0, &text, &length), 1);
  EXPECT_EQ(std::u16string_view(text, static_cast<size_t>(length)), std::u16string_view(name, 3));
  // A failing call resets both outputs. Until here they still held column 0's name and its length
  // 3, which a caller could otherwise mistake for an answer.
  EXPECT_EQ(object.GetColumnName(3, &text, &length), -1);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(object.GetColumnCount(), 3);
}

// A column's type follows the kinds written into it.
TEST(DataTableTypes, FollowTheWrites) {
  // `declared` is the type given to AddColumn, `writes` the kinds written one row after another,
  // and `type` what the column must answer after the last write.
  struct TypeCase {
    const char* name;
    int32_t declared;
    std::initializer_list<int32_t> writes;
    int32_t type;
  };
  // "AnotherKindMakesMixed" traced: the column starts as number, the number cell leaves it so, and
  // the string cell turns it to mixed. Nulls count as no kind, so a column of nulls alone stays
  // untyped.
  const TypeCase cases[] = {
      {"UntypedTakesTheFirstKind", kColumnUntyped, {kCellNull, kCellNumber}, kColumnNumber},
      {"NullsKeepAType", kColumnString, {kCellNull, kCellString, kCellNull}, kColumnString},
      {"AnotherKindMakesMixed", kColumnNumber, {kCellNumber, kCellString}, kColumnMixed},
      {"AWriteAgainstTheDeclaredType", kColumnBoolean, {kCellJson}, kColumnMixed},
      {"MixedStaysMixed", kColumnMixed, {kCellNumber, kCellNumber}, kColumnMixed},
      {"OnlyNulls", kColumnUntyped, {kCellNull}, kColumnUntyped},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.name);
    DataTable table;
    ASSERT_EQ(table.AddColumn(u"v", c.declared), 0);
    for (int32_t kind : c.writes) {
      // A new row for each write, so that the kinds stand side by side in the column and none
      // replaces another.
      const int32_t row = table.AddRow();
      // The text has to be valid for its kind, or SetCell would refuse it. A null falls through to
      // "s" as well, and its write must still succeed.
      const std::u16string_view text = kind == kCellNumber    ? u"1"
                                       : kind == kCellBoolean ? u"true"
                                       : kind == kCellJson    ? u"[]"
                                                              : u"s";
      // The declared type does not guard the column: a JSON cell in a boolean column is accepted
      // and changes the type.
      ASSERT_TRUE(table.SetCell(row, 0, kind, text));
    }
    EXPECT_EQ(table.ColumnType(0), c.type);
  }
}

TEST(DataTableCells, WritesAreCheckedAndRefusalsChangeNothing) {
  DataTable table;
  ASSERT_EQ(table.AddColumn(u"v", kColumnNumber), 0);
  ASSERT_EQ(table.AddRow(), 0);
  ASSERT_TRUE(table.SetNumberText(0, 0, u"2.50"));
  // Accepting makes the row unchanged, so a refused write that still marked the row would show in
  // the dump at the end, as a changed text would.
  ASSERT_EQ(table.AcceptChanges(), 1);
  EXPECT_FALSE(table.SetNumberText(0, 0, u"2,50"));
  EXPECT_FALSE(table.SetBoolean(0, 1, true));  // no such column
  // The value is at fault here, not the cell: "{" is unfinished JSON, as "2,50" above is no
  // number.
  EXPECT_FALSE(table.SetJson(0, 0, u"{"));
  EXPECT_FALSE(table.SetCell(0, 0, 7, u"x"));
  EXPECT_FALSE(table.SetNull(1, 0));
  EXPECT_FALSE(table.SetNull(-1, 0));
  // NaN and infinity are refused although the cell exists and its column holds numbers.
  EXPECT_FALSE(table.SetNumber(0, 0, std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(table.SetNumber(0, 0, std::numeric_limits<double>::infinity()));
  // The text is still "2.50" with its last zero: SetNumberText keeps the number as written and
  // does not shorten it to 2.5.
  EXPECT_EQ(Dump(table), "v:number\nunchanged: 2.50\n");
}

TEST(DataTableCells, NumbersFromDoublesReadBackExactly) {
  DataTable table;
  ASSERT_EQ(table.AddColumn(u"v"), 0);
  // The texts are compared because 0.0 and -0.0 are equal as doubles. 0.1 has to come back as
  // "0.1", not as a long row of digits, and exponents have at least two digits and a sign:
  // "1e+300", "-2.5e-07".
  const std::pair<double, std::u16string_view> cases[] = {
      {0.0, u"0"},   {-0.0, u"-0"},          {3, u"3"},
      {0.1, u"0.1"}, {-2.5e-7, u"-2.5e-07"}, {1e300, u"1e+300"}};
  for (const auto& [value, text] : cases) {
    const int32_t row = table.AddRow();
    ASSERT_TRUE(table.SetNumber(row, 0, value));
    EXPECT_EQ(table.CellAt(row, 0)->text, text);
  }
}

TEST(DataTableCells, TheInterfaceReadsAndWritesWithLengths) {
  DataTable table;
  IDataBoundObject& object = table;
  ASSERT_EQ(table.AddColumn(u"v"), 0);
  ASSERT_EQ(object.AddRow(), 0);
  const char16_t value[] = {u'x', 0, u'y'};
  EXPECT_EQ(object.SetCell(0, 0, kCellString, value, 3), 1);
  // Text without a pointer and a negative length are both refused. The read below still finds the
  // three units written before.
  EXPECT_EQ(object.SetCell(0, 0, kCellString, nullptr, 2), -1);
  EXPECT_EQ(object.SetCell(0, 0, kCellString, value, -1), -1);
  const char16_t* text = nullptr;
  int32_t length = 0;
  EXPECT_EQ(object.GetCell(0, 0, &text, &length), kCellString);
  EXPECT_EQ(std::u16string_view(text, static_cast<size_t>(length)), std::u16string_view(value, 3));
  // A null cell needs no text, so a null pointer with length 0 is fine here.
  EXPECT_EQ(object.SetCell(0, 0, kCellNull, nullptr, 0), 1);
  EXPECT_EQ(object.GetCell(0, 0, &text, &length), kCellNull);
  EXPECT_EQ(length, 0);
  ASSERT_NE(text, nullptr);  // the empty text, never null
  // There is no column 1. The null pointer that comes with -1 tells a missing cell from a null
  // cell, whose text is empty but has an address.
  EXPECT_EQ(object.GetCell(0, 1, &text, &length), -1);
  EXPECT_EQ(text, nullptr);
  // Cell (0, 0) exists; the call fails because there is nowhere to put the text.
  EXPECT_EQ(object.GetCell(0, 0, nullptr, &length), -1);
}

TEST(DataTableCells, OverwritingManyTimesKeepsEveryCell) {
  // Overwritten texts are reclaimed now and then; the live ones must
  // survive that.
  DataTable table;
  ASSERT_EQ(table.AddColumn(u"v"), 0);
  for (int32_t row = 0; row < 100; ++row) ASSERT_EQ(table.AddRow(), row);
  // 200 rounds over 100 rows make 20,000 writes for 100 live cells, so nearly all the text written
  // is dead by the end.
  for (int32_t round = 0; round < 200; ++round) {
    for (int32_t row = 0; row < 100; ++row) {
      // The padding runs from 0 to 60 dots with the round, so a cell's new text is often longer or
      // shorter than the one it replaces.
      const std::u16string text = Utf16(std::to_string(round) + ":" + std::to_string(row)) +
                                  std::u16string(static_cast<size_t>(round % 7) * 10, u'.');
      ASSERT_TRUE(row % 3 == 0 ? table.SetJson(row, 0, u"[" + Utf16(std::to_string(round)) + u"]")
                               : table.SetString(row, 0, text));
    }
  }
  for (int32_t row = 0; row < 100; ++row) {
    // The last round is 199, and 199 % 7 is 3, hence 30 dots. Rows divisible by 3 hold JSON
    // without padding.
    const std::u16string expected =
        row % 3 == 0 ? u"[199]" : Utf16("199:" + std::to_string(row)) + std::u16string(30, u'.');
    EXPECT_EQ(table.CellAt(row, 0)->text, expected) << row;
  }
}

TEST(DataTableReset, RemovesEverything) {
  DataTable table;
  FillSample(table);
  EXPECT_EQ(table.Reset(), 1);
  // An empty header line and no rows. The name "id" is free again below, and indexes restart at 0.
  EXPECT_EQ(Dump(table), "\n");
  EXPECT_EQ(table.FindColumn(u"id"), -1);
  EXPECT_EQ(table.AddColumn(u"id"), 0);
}

// Loads put the table back exactly on EndLoad(0), whatever the load did.
TEST(DataTableLoads, RollBackExactly) {
  for (const int32_t mode : {kLoadReplace, kLoadAppend}) {
    SCOPED_TRACE(mode == kLoadReplace ? "replace" : "append");
    DataTable table;
    FillSample(table);
    // Taken before the load opens, as the two pictures the rollback has to reproduce: the dump
    // with types and row states, and the export.
    const std::string before = Dump(table);
    const std::string text = ExportAll(table);
    ASSERT_EQ(table.BeginLoad(mode), 1);
    // The index depends on the mode: a replacing load starts without columns, an appending one
    // after those of the sample. So the test goes on with the index it was given.
    const int32_t column = table.AddColumn(u"new", kColumnString);
    ASSERT_GE(column, 0);
    const int32_t row = table.AddRow();
    ASSERT_GE(row, 0);
    ASSERT_TRUE(table.SetString(row, column, u"x"));
    // A second write to the same cell, so the rollback also has to drop a text that was
    // overwritten within the load.
    ASSERT_TRUE(table.SetString(row, column, u"a longer text than before"));
    if (mode == kLoadAppend) {
      // Old columns take new cells of other kinds: their types change.
      ASSERT_TRUE(table.SetString(row, 0, u"not a number"));
      ASSERT_EQ(table.ColumnType(0), kColumnMixed);
    }
    ASSERT_EQ(table.EndLoad(0), 1);
    EXPECT_EQ(Dump(table), before);
    EXPECT_EQ(ExportAll(table), text);
    EXPECT_EQ(table.FindColumn(u"new"), -1);
  }
}

TEST(DataTableLoads, CommitKeepsTheResultAndMakesTheLoadsRowsUnchanged) {
  DataTable table;
  FillSample(table);
  ASSERT_EQ(table.BeginLoad(kLoadAppend), 1);
  const int32_t row = table.AddRow();
  ASSERT_TRUE(table.SetNumberText(row, 0, u"9"));
  ASSERT_EQ(table.EndLoad(1), 1);
  // The sample's rows keep the states they had, modified and added included. The load's row is
  // unchanged, where AddRow outside a load leaves it added, and its unwritten cells are null.
  EXPECT_EQ(Dump(table),
            "id:number name:string tags:json\n"
            "unchanged: 1 | \"Ann\" | json [\"a\"]\n"
            "modified: 2 | \"Bob\" | null\n"
            "added: 3.50 | null | null\n"
            "unchanged: 9 | null | null\n");
}

TEST(DataTableLoads, ALoadStartsEmptyWhenItReplaces) {
  DataTable table;
  FillSample(table);
  ASSERT_EQ(table.BeginLoad(kLoadReplace), 1);
  EXPECT_EQ(table.RowCount(), 0);
  EXPECT_EQ(table.ColumnCount(), 0);
  EXPECT_EQ(table.AddColumn(u"id"), 0);  // the old name is free in the load
  ASSERT_EQ(table.EndLoad(1), 1);
  // The old rows are gone with the commit, and the new "id" is untyped: it takes nothing over from
  // the number column of that name.
  EXPECT_EQ(Dump(table), "id:untyped\n");
}

TEST(DataTableLoads, InALoadTheOldRowsAreLocked) {
  DataTable table;
  FillSample(table);
  const std::string before = Dump(table);
  ASSERT_EQ(table.BeginLoad(kLoadAppend), 1);
  EXPECT_FALSE(table.SetString(0, 1, u"changed"));
  EXPECT_EQ(table.SetRowState(0, kRowModified), -1);
  // These act on the whole table and are refused while a load is open, as is a second load inside
  // the first.
  EXPECT_EQ(table.Reset(), -1);
  EXPECT_EQ(table.AcceptChanges(), -1);
  EXPECT_EQ(table.BeginLoad(kLoadAppend), -1);
  // 2 is neither commit nor rollback. The refusal leaves the load open, which the writes and the
  // EndLoad(0) below rely on.
  EXPECT_EQ(table.EndLoad(2), -1);
  const int32_t row = table.AddRow();
  EXPECT_TRUE(table.SetString(row, 1, u"new"));  // rows of the load may be written
  EXPECT_EQ(table.SetRowState(row, kRowModified), 1);
  ASSERT_EQ(table.EndLoad(0), 1);
  EXPECT_EQ(Dump(table), before);
  EXPECT_EQ(table.EndLoad(0), -1);  // no load open
  // With no load open, the unknown mode alone is the reason for the refusal.
  EXPECT_EQ(table.BeginLoad(2), -1);
}

}  // namespace
}  // namespace RESTClient::test
