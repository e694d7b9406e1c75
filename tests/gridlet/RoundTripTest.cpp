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
  ASSERT_GE(Import(table, GetParam().body), 1);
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
  ASSERT_GE(Import(table, GetParam().body), 1);
  nlohmann::ordered_json expected = nlohmann::ordered_json::parse(GetParam().body);
  if (expected.is_object()) expected = expected.begin().value();  // the wrapped rows
  EXPECT_EQ(nlohmann::ordered_json::parse(ExportAll(table)), expected);
}

INSTANTIATE_TEST_SUITE_P(Bodies, OtherRoundTrip, ::testing::ValuesIn(kOther), CaseName<RoundTrip>);

TEST(StringsComeThroughWhole, TheCellsHoldEveryUnit) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"s":"a\u0000b","t":"\ud83d\ude00\u00e9","u":"\n"}])"), 1);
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
  const char16_t value[] = {u'"', u'\\', 0, 0x1F, 0xD83D, 0xDE00, 0xD800, u'x', 0xDC00, 0};
  ASSERT_TRUE(table.SetString(0, 0, std::u16string_view(value, 9)));
  // Unpaired surrogates are escaped so the text converts to UTF-8.
  EXPECT_EQ(ExportAll(table),
            "[{\"s\\u0000\":\"\\\"\\\\\\u0000\\u001f\xF0\x9F\x98\x80\\ud800x\\udc00\"}]");
}

}  // namespace
}  // namespace RESTClient::test
