// What the export values select (GridletExportValues.h): rows and columns
// from 0, both bounds included, -1 for "to the end"; option bits; row
// states. Values out of range give no text.
#include <functional>

#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

using ExportCall = std::function<const char16_t*(IGridletExport&)>;

// The call is a closure, so one table can drive four entry points whose parameter lists differ. A
// null expected means no text at all, which is a different answer from "[]", an export of no rows.
struct ExportCase {
  const char* name;
  ExportCall call;
  const char* expected;  // null: no text
};

void PrintTo(const ExportCase& exportCase, std::ostream* out) {
  *out << exportCase.name;
}

// Captures by copy because the closure is stored in kCases and runs after these parameters are
// gone; a reference capture would dangle.
ExportCall B(int32_t firstRow, int32_t lastRow) {
  return [=](IGridletExport& e) { return e.ExportB(firstRow, lastRow); };
}
ExportCall C(int32_t firstRow, int32_t lastRow, int32_t options) {
  return [=](IGridletExport& e) { return e.ExportC(firstRow, lastRow, options); };
}
ExportCall A(int32_t firstRow, int32_t lastRow, int32_t options, int32_t firstColumn,
             int32_t lastColumn) {
  return [=](IGridletExport& e) {
    return e.ExportA(firstRow, lastRow, options, firstColumn, lastColumn);
  };
}
ExportCall D(int32_t firstRow, int32_t lastRow, int32_t options, int32_t firstColumn,
             int32_t lastColumn, int32_t rowState) {
  return [=](IGridletExport& e) {
    return e.ExportD(firstRow, lastRow, options, firstColumn, lastColumn, rowState);
  };
}

// Rows: unchanged, modified, unchanged, added.
void FillTable(DataTable& table) {
  ASSERT_EQ(Import(table, R"([{"id":1,"name":"a","note":null},{"id":2,"name":"b","note":"x"},)"
                          R"({"id":4,"name":"d","note":null}])"),
            kGridletImported);
  // Makes row 1, id 2, the modified row. The expected texts hold "y" and not the imported "x", so
  // they also show that the current value is exported.
  ASSERT_TRUE(table.SetString(1, 2, u"y"));
  // The new row lands at index 3 with id 3, behind id 4, so the expected order 1, 2, 4, 3 is table
  // order and not id order. Its name and note are not set and export as null.
  const int32_t added = table.AddRow();
  ASSERT_TRUE(table.SetNumber(added, 0, 3));
}

constexpr int32_t kEnd = kExportToEnd;

// With 4 rows and 3 columns the highest indices are 3 and 2. A first value equal to the count,
// with kEnd, is an empty range: B(4, kEnd) gives "[]" and first column 3 gives one {} per row,
// while first row 5 and first column 4 give null. An explicit last value must be an existing
// index, so last row 4 is refused. kExportSingleObject needs exactly one row, counted after the
// row state filter: over the whole table, kExportModifiedRows leaves just id 2, which comes out as
// an object.
const ExportCase kCases[] = {
    {"AllRows", B(0, kEnd),
     R"([{"id":1,"name":"a","note":null},{"id":2,"name":"b","note":"y"},)"
     R"({"id":4,"name":"d","note":null},{"id":3,"name":null,"note":null}])"},
    {"OneRow", B(1, 1), R"([{"id":2,"name":"b","note":"y"}])"},
    {"RowRange", B(1, 2), R"([{"id":2,"name":"b","note":"y"},{"id":4,"name":"d","note":null}])"},
    {"FromARowToTheEnd", B(2, kEnd),
     R"([{"id":4,"name":"d","note":null},{"id":3,"name":null,"note":null}])"},
    {"FromTheCountToTheEndIsEmpty", B(4, kEnd), "[]"},
    {"BeyondTheCount", B(5, kEnd), nullptr},
    {"LastRowBeyondTheCount", B(0, 4), nullptr},
    {"NegativeFirstRow", B(-1, kEnd), nullptr},
    {"LastBeforeFirst", B(2, 1), nullptr},
    {"LastBelowMinusOne", B(0, -2), nullptr},
    {"OmitNulls", C(0, kEnd, kExportOmitNulls),
     R"([{"id":1,"name":"a"},{"id":2,"name":"b","note":"y"},{"id":4,"name":"d"},{"id":3}])"},
    {"Pretty", C(0, 1, kExportPretty),
     "[\n  {\n    \"id\": 1,\n    \"name\": \"a\",\n    \"note\": null\n  },\n"
     "  {\n    \"id\": 2,\n    \"name\": \"b\",\n    \"note\": \"y\"\n  }\n]"},
    {"PrettyWithoutRows", C(4, kEnd, kExportPretty), "[]"},
    {"PrettyOmittingEveryMember", A(3, 3, kExportPretty | kExportOmitNulls, 1, 2), "[\n  {}\n]"},
    {"SingleObject", C(1, 1, kExportSingleObject), R"({"id":2,"name":"b","note":"y"})"},
    {"SingleObjectPretty", C(0, 0, kExportSingleObject | kExportPretty | kExportOmitNulls),
     "{\n  \"id\": 1,\n  \"name\": \"a\"\n}"},
    {"SingleObjectOfManyRows", C(0, kEnd, kExportSingleObject), nullptr},
    {"SingleObjectOfNoRows", C(4, kEnd, kExportSingleObject), nullptr},
    {"UnknownOption", C(0, kEnd, 8), nullptr},
    {"NegativeOptions", C(0, kEnd, -1), nullptr},
    {"OneColumn", A(0, 1, 0, 1, 1), R"([{"name":"a"},{"name":"b"}])"},
    {"ColumnsToTheEnd", A(0, 0, 0, 1, kEnd), R"([{"name":"a","note":null}])"},
    {"NoColumns", A(0, 1, 0, 3, kEnd), "[{},{}]"},
    {"ColumnBeyondTheCount", A(0, kEnd, 0, 0, 3), nullptr},
    {"FirstColumnBeyondTheCount", A(0, kEnd, 0, 4, kEnd), nullptr},
    {"NegativeFirstColumn", A(0, kEnd, 0, -1, 1), nullptr},
    {"ColumnsBackwards", A(0, kEnd, 0, 2, 1), nullptr},
    {"AllStates", D(0, kEnd, 0, 0, 0, kExportAllRows), R"([{"id":1},{"id":2},{"id":4},{"id":3}])"},
    {"ChangedRows", D(0, kEnd, 0, 0, 0, kExportChangedRows), R"([{"id":2},{"id":3}])"},
    {"ModifiedRows", D(0, kEnd, 0, 0, 0, kExportModifiedRows), R"([{"id":2}])"},
    {"AddedRows", D(0, kEnd, 0, 0, 0, kExportAddedRows), R"([{"id":3}])"},
    {"ChangedRowsInARange", D(2, kEnd, 0, 0, 0, kExportChangedRows), R"([{"id":3}])"},
    {"NoChangedRowsInTheRange", D(0, 0, 0, 0, 0, kExportChangedRows), "[]"},
    {"TheOneModifiedRowAsAnObject", D(0, kEnd, kExportSingleObject, 0, kEnd, kExportModifiedRows),
     R"({"id":2,"name":"b","note":"y"})"},
    {"UnknownRowState", D(0, kEnd, 0, 0, kEnd, 4), nullptr},
    {"NegativeRowState", D(0, kEnd, 0, 0, kEnd, -1), nullptr},
};

class ExportValues : public ::testing::TestWithParam<ExportCase> {};

TEST_P(ExportValues, SelectRowsColumnsAndForm) {
  DataTable table;
  FillTable(table);
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  const char16_t* text = GetParam().call(*exporter);
  // A std::string cannot be compared with a null const char*, so cases without text need a branch
  // of their own.
  if (GetParam().expected == nullptr) {
    EXPECT_EQ(text, nullptr) << Utf8(text);
  } else {
    EXPECT_EQ(Utf8(text), GetParam().expected);
  }
}

// The prefix makes the suite Values/ExportValues, apart from the plain tests of ExportValues
// below. Case names become part of test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Values, ExportValues, ::testing::ValuesIn(kCases), CaseName<ExportCase>);

TEST(ExportValues, AnEmptyTable) {
  DataTable table;
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  // First row 0 equals the count of 0, so up to the end is an empty range; as an explicit last
  // row, 0 does not exist and the next call gives null.
  EXPECT_EQ(Utf8(exporter->ExportB(0, kEnd)), "[]");
  EXPECT_EQ(exporter->ExportB(0, 0), nullptr);
  EXPECT_EQ(exporter->ExportA(0, kEnd, 0, 0, 0), nullptr);
  EXPECT_EQ(exporter->ExportC(0, kEnd, kExportSingleObject), nullptr);
}

TEST(ExportValues, TheExportOfAllIsTheObjectsText) {
  DataTable table;
  FillTable(table);
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  const char16_t* text = nullptr;
  ASSERT_EQ(table.GetText(&text), 1);
  // The next comparison reads text again after ExportB has run, so it also needs the export to
  // leave the object's own text in place.
  EXPECT_EQ(Utf8(text), Utf8(exporter->ExportB(0, kEnd)));
  EXPECT_EQ(Utf8(text), Utf8(exporter->ExportD(0, kEnd, 0, 0, kEnd, kExportAllRows)));
}

}  // namespace
}  // namespace RESTClient::test
