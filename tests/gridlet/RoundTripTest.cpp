// Import then export of all rows gives the body back: the same text for a
// compact body in canonical form, the same JSON for any other. Strings come
// through whole: escapes, non-ASCII, astral characters, NUL.
#include <nlohmann/json.hpp>

#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

struct RoundTrip {
  const char* name;
  const char* body;
};

void PrintTo(const RoundTrip& roundTrip, std::ostream* out) {
  *out << roundTrip.name;
}

// Canonical: compact, every key in every row in the same order, strings
// with the fewest escapes.
const RoundTrip kCompact[] = {
    {"TypedRows",
     R"([{"id":1,"name":"Ann","price":9.50,"ok":true,"tags":["a","b"],"meta":{"k":null},"none":null},)"
     R"({"id":12345678901234567890,"name":"","price":-0,"ok":false,"tags":[],"meta":{},"none":null}])"},
    {"NumberForms", R"([{"a":1.0,"b":1e5,"c":1E-5,"d":-0.0,"e":1.5e+300,"f":0,"g":1e-400}])"},
    {"NumbersBeyondADouble", R"([{"a":1e400,"b":-1E+400,"c":)"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "123456789012345678901234567890123456789012345678901234567890"
                             "1234567890123456789012345678901234567890.5e-999}]"},
    {"Escapes", R"([{"s":"quote\" backslash\\ slash/ \b\f\n\r\t \u0001\u001f"}])"},
    {"NonAscii", "[{\"s\":\"\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\"}]"},
    {"Astral", "[{\"s\":\"\xF0\x9F\x98\x80\xF0\x90\x80\x80\"}]"},
    {"Nul", R"([{"s":"a\u0000b\u0000","\u0000":"\u0000"}])"},
    {"LineSeparators", "[{\"s\":\"\xE2\x80\xA8\xE2\x80\xA9\x7F\"}]"},
    {"NestedEverything", R"([{"n":[[],{},[{"a":[1,"x\n",true,null]}],-1.5E3]}])"},
};

class CompactRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(CompactRoundTrip, GivesTheSameText) {
  DataTable table;
  ASSERT_EQ(Import(table, GetParam().body), kGridletImported);
  EXPECT_EQ(ExportAll(table), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CompactRoundTrip, ::testing::ValuesIn(kCompact),
                         CaseName<RoundTrip>);

const RoundTrip kOther[] = {
    {"Pretty", "[\n  {\n    \"a\": 1,\n    \"b\": [ 1, 2 ]\n  }\n]\n"},
    {"OtherEscapes", R"([{"s":"\u00e9\/\uD83D\uDE00\u0041"}])"},
    {"Wrapped", R"({"rows":[{"a":1},{"a":2}]})"},
};

class OtherRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(OtherRoundTrip, GivesTheSameJson) {
  DataTable table;
  ASSERT_EQ(Import(table, GetParam().body), kGridletImported);
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(GetParam().body);
  if (expected.is_object()) expected = expected.begin().value();  // the wrapped rows
  EXPECT_EQ(nlohmann::ordered_json::parse(ExportAll(table)), expected);
}

INSTANTIATE_TEST_SUITE_P(Bodies, OtherRoundTrip, ::testing::ValuesIn(kOther), CaseName<RoundTrip>);

TEST(StringsComeThroughWhole, TheCellsHoldEveryUnit) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"s":"a\u0000b","t":"\ud83d\ude00\u00e9","u":"\n"}])"),
            kGridletImported);
  EXPECT_EQ(table.CellAt(0, 0)->text, std::u16string_view(u"a\0b", 3));
  EXPECT_EQ(table.CellAt(0, 1)->text, u"\U0001F600\u00e9");
  EXPECT_EQ(table.CellAt(0, 2)->text, u"\n");
  // Across the interface too, with the length.
  IDataBoundObject& object = table;
  const char16_t* text = nullptr;
  int32_t length = 0;
  EXPECT_EQ(object.GetCell(0, 0, &text, &length), kCellString);
  EXPECT_EQ(std::u16string_view(text, static_cast<size_t>(length)),
            std::u16string_view(u"a\0b", 3));
  EXPECT_EQ(text[length], u'\0');
}

TEST(StringsComeThroughWhole, WrittenByTheHostAndExported) {
  DataTable table;
  ASSERT_EQ(table.AddColumn(std::u16string_view(u"s\0", 2), kColumnString), 0);
  ASSERT_EQ(table.AddRow(), 0);
  const char16_t value[] = {u'"', u'\\', 0, 0x1F, 0xD83D, 0xDE00, u'x', 0};
  ASSERT_TRUE(table.SetString(0, 0, std::u16string_view(value, 7)));
  const std::string expected = "[{\"s\\u0000\":\"\\\"\\\\\\u0000\\u001f\xF0\x9F\x98\x80x\"}]";
  EXPECT_EQ(ExportAll(table), expected);
  DataTable again;
  ASSERT_EQ(Import(again, expected), kGridletImported);
  EXPECT_EQ(again.ColumnName(0), table.ColumnName(0));
  EXPECT_EQ(again.CellAt(0, 0)->text, std::u16string_view(value, 7));
}

// A text with an unpaired surrogate has no JSON form that an import takes
// back (no UTF-8 holds it, and readers refuse its \u escape): the table
// that holds one has no export, in a cell as in a name.
TEST(StringsComeThroughWhole, AnUnpairedSurrogateHasNoExport) {
  const std::u16string_view kUnpaired[] = {
      std::u16string_view(u"\xD800", 1), std::u16string_view(u"a\xDC00", 2),
      std::u16string_view(u"\xDC00\xD800", 2), std::u16string_view(u"\xD83D\xD83D\xDE00", 3)};
  for (const std::u16string_view text : kUnpaired) {
    SCOPED_TRACE(Utf8(text));
    DataTable inCell;
    ASSERT_EQ(inCell.AddColumn(u"s"), 0);
    ASSERT_EQ(inCell.AddRow(), 0);
    ASSERT_TRUE(inCell.SetString(0, 0, text));
    EXPECT_EQ(ExportAll(inCell), "<null>");
    const char16_t* json = nullptr;
    EXPECT_EQ(inCell.GetText(&json), -1);
    // The other rows and columns can still be exported.
    ASSERT_EQ(inCell.AddColumn(u"t"), 1);
    ASSERT_EQ(inCell.AddRow(), 1);
    ExportInterface exporter = MakeExport(&inCell);
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(Utf8(exporter->ExportB(1, 1)), R"([{"s":null,"t":null}])");
    EXPECT_EQ(Utf8(exporter->ExportA(0, kExportToEnd, 0, 1, 1)), R"([{"t":null},{"t":null}])");
    DataTable inName;
    ASSERT_EQ(inName.AddColumn(text), 0);
    EXPECT_EQ(ExportAll(inName), "<null>");
  }
}

}  // namespace
}  // namespace RESTClient::test
