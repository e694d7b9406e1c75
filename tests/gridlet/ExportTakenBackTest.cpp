// An export writes only what an import takes back: cell texts that are not
// what their kind says, strings that no UTF-8 holds, json cells that would
// nest the text too deeply and tables beyond the import's caps give no
// text. Every text that is given imports again.
#include "GridletFixture.h"
#include "support/fakes/ScriptedObject.h"

namespace RESTClient::test {
namespace {

std::u16string NestedArrays(size_t levels) {
  return std::u16string(levels, u'[') + std::u16string(levels, u']');
}

struct CellCase {
  const char* name;
  int32_t kind;
  std::u16string text;
  int32_t options;
  const char* expected;  // null: no text
};

void PrintTo(const CellCase& cell, std::ostream* out) {
  *out << cell.name;
}

constexpr size_t kDeepest = kGridletMaxCellDepth;

const CellCase kCells[] = {
    {"NumberBeyondADouble", kCellNumber, u"1e400", 0, R"([{"v":1e400}])"},
    {"NumberWithALeadingZero", kCellNumber, u"01", 0, nullptr},
    {"NumberEmpty", kCellNumber, u"", 0, nullptr},
    {"NumberWithSpace", kCellNumber, u" 1", 0, nullptr},
    {"NumberNaN", kCellNumber, u"NaN", 0, nullptr},
    {"NumberCutExponent", kCellNumber, u"1e", 0, nullptr},
    {"BooleanTrue", kCellBoolean, u"true", 0, R"([{"v":true}])"},
    {"BooleanOtherCase", kCellBoolean, u"True", 0, nullptr},
    {"BooleanDigit", kCellBoolean, u"1", 0, nullptr},
    {"JsonArray", kCellJson, u"[1,{\"a\":null}]", 0, R"([{"v":[1,{"a":null}]}])"},
    {"JsonCut", kCellJson, u"[1,", 0, nullptr},
    {"JsonScalar", kCellJson, u"1", 0, nullptr},
    {"JsonTwoValues", kCellJson, u"[][]", 0, nullptr},
    {"JsonLoneSurrogateEscape", kCellJson, u"[\"\\ud800\"]", 0, nullptr},
    {"JsonDeepestInAnArray", kCellJson, NestedArrays(kDeepest), 0, ""},
    {"JsonTooDeepInAnArray", kCellJson, NestedArrays(kDeepest + 1), 0, nullptr},
    {"JsonDeepestInAnObject", kCellJson, NestedArrays(kDeepest), kExportSingleObject, ""},
    {"JsonTooDeepInAnObject", kCellJson, NestedArrays(kDeepest + 1), kExportSingleObject, nullptr},
    {"JsonTooDeepPretty", kCellJson, NestedArrays(kDeepest + 1), kExportPretty, nullptr},
    {"StringPaired", kCellString, u"\U0001F600", 0, "[{\"v\":\"\xF0\x9F\x98\x80\"}]"},
    {"StringLoneHighSurrogate", kCellString, std::u16string(1, char16_t{0xD800}), 0, nullptr},
    {"StringLoneLowSurrogate", kCellString, std::u16string(1, char16_t{0xDC00}), 0, nullptr},
    {"NullWithAText", kCellNull, u"ignored", 0, R"([{"v":null}])"},
    {"UnknownKind", 7, u"x", 0, nullptr},
};

class ExportedCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(ExportedCells, AreWhatAnImportTakesBack) {
  const CellCase& cell = GetParam();
  ScriptedObject object({u"v"}, {{{cell.kind, cell.text}}});
  ExportInterface exporter = MakeExport(&object);
  ASSERT_NE(exporter, nullptr);
  const char16_t* text = exporter->ExportC(0, kExportToEnd, cell.options);
  if (cell.expected == nullptr) {
    EXPECT_EQ(text, nullptr) << Utf8(text).substr(0, 80);
    return;
  }
  ASSERT_NE(text, nullptr);
  if (*cell.expected != '\0') {
    EXPECT_EQ(Utf8(text), cell.expected);
  }
  DataTable table;
  EXPECT_EQ(Import(table, Utf8(text)), kGridletImported);
  EXPECT_EQ(table.RowCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ExportedCells, ::testing::ValuesIn(kCells), CaseName<CellCase>);

TEST(ExportedNames, AreValidUtf16) {
  ScriptedObject object({std::u16string(1, char16_t{0xDBFF}), u"ok"},
                        {{{kCellNull, u""}, {kCellNumber, u"1"}}});
  ExportInterface exporter = MakeExport(&object);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->ExportB(0, kExportToEnd), nullptr);
  EXPECT_EQ(Utf8(exporter->ExportA(0, kExportToEnd, 0, 1, 1)), R"([{"ok":1}])");
}

// Rows that each hold one value of their own in a table of as many
// columns: all their cells written make a dense text, their values alone
// (nulls left out) a sparse one beyond the import's caps.
TEST(ExportedTables, StayWithinTheImportsCaps) {
  constexpr int32_t kSide = 1100;  // 1,210,000 cells from 2200 values
  DataTable table;
  for (int32_t column = 0; column < kSide; ++column) {
    ASSERT_EQ(table.AddColumn(Utf16(std::to_string(column))), column);
  }
  for (int32_t row = 0; row < kSide; ++row) {
    ASSERT_EQ(table.AddRow(), row);
    ASSERT_TRUE(table.SetNumberText(row, row, u"1"));
  }
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  const char16_t* dense = exporter->ExportB(0, kExportToEnd);
  ASSERT_NE(dense, nullptr);
  DataTable again;
  EXPECT_EQ(Import(again, Utf8(dense)), kGridletImported);
  EXPECT_EQ(again.RowCount(), kSide);
  EXPECT_EQ(exporter->ExportC(0, kExportToEnd, kExportOmitNulls), nullptr);
  // A few of those rows make a table an import takes.
  const char16_t* few = exporter->ExportC(0, 99, kExportOmitNulls);
  ASSERT_NE(few, nullptr);
  EXPECT_EQ(Import(again, Utf8(few)), kGridletImported);
  EXPECT_EQ(again.ColumnCount(), 100);
}

TEST(ExportedTables, HaveAtMostTheColumnsAnImportTakes) {
  std::vector<std::u16string> names;
  std::vector<ScriptedObject::Cell> cells;
  for (int32_t column = 0; column <= kGridletMaxColumns; ++column) {
    names.push_back(Utf16(std::to_string(column)));
    cells.push_back({kCellNumber, u"0"});
  }
  ScriptedObject object(names, {cells});
  ExportInterface exporter = MakeExport(&object);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->ExportB(0, kExportToEnd), nullptr);
  const char16_t* most = exporter->ExportA(0, kExportToEnd, 0, 1, kExportToEnd);
  ASSERT_NE(most, nullptr);
  DataTable table;
  EXPECT_EQ(Import(table, Utf8(most)), kGridletImported);
  EXPECT_EQ(table.ColumnCount(), kGridletMaxColumns);
}

}  // namespace
}  // namespace RESTClient::test
