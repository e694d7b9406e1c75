// DataTable::ToAlignedText: the table for printing.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

// Compares the whole text of ToAlignedText: names, column kinds, a rule, the rows and their count.
// Each test fills a DataTable, mostly by importing JSON, and then prints it. A column is as wide
// as its widest name, kind or cell; number cells stand right and other texts left. A null prints
// as nothing, and the last column gets no padding after its text, so lines end without blanks.
TEST(AlignedText, AlignsTypedColumns) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"id":1,"name":"Ann","price":9.5,"ok":true,"tags":["a","b"]},)"
                          R"({"id":12,"name":"Bartholomew","price":null,"ok":false,"tags":null}])"),
            kGridletImported);
  EXPECT_EQ(table.ToAlignedText(),
            "    id | name        |  price | ok      | tags\n"
            "number | string      | number | boolean | json\n"
            "-------+-------------+--------+---------+----------\n"
            "     1 | Ann         |    9.5 | true    | [\"a\",\"b\"]\n"
            "    12 | Bartholomew |        | false   |\n"
            "(2 rows)\n");
}

// The number has 13 characters, so "amount" and "number" get 7 blanks before them and the rule has
// 13 dashes.
TEST(AlignedText, NumberColumnsAlignTheirHeadsRight) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"amount":1234567890.25}])"), kGridletImported);
  EXPECT_EQ(table.ToAlignedText(),
            "       amount\n"
            "       number\n"
            "-------------\n"
            "1234567890.25\n"
            "(1 row)\n");
}

// The heads of a mixed column stand left, and "mixed" sets the width of 5: the number 10 gets 3
// blanks before it, while "ten" starts at the edge.
TEST(AlignedText, MixedColumnsAlignEachCellByItsKind) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"v":10},{"v":"ten"},{"v":null}])"), kGridletImported);
  EXPECT_EQ(table.ToAlignedText(),
            "v\n"
            "mixed\n"
            "-----\n"
            "   10\n"
            "ten\n"
            "\n"
            "(3 rows)\n");
}

// The five wide characters fill 10 columns and "Plain notebook" fills 14, so 4 blanks of padding
// follow them. Counting their 15 bytes instead would shift the bar.
TEST(AlignedText, WidthsAreTerminalColumns) {
  DataTable table;
  // Kana and CJK take two columns, a combining accent none, Latin one.
  ASSERT_EQ(Import(table, R"([{"name":"\u62b9\u8336\u30bb\u30c3\u30c8","n":1},)"
                          R"({"name":"Cafe\u0301","n":2},{"name":"Plain notebook","n":3}])"),
            kGridletImported);
  EXPECT_EQ(table.ToAlignedText(),
            "name           |      n\n"
            "string         | number\n"
            "---------------+-------\n"
            "\xE6\x8A\xB9\xE8\x8C\xB6\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88     |      1\n"
            "Cafe\xCC\x81           |      2\n"
            "Plain notebook |      3\n"
            "(3 rows)\n");
}

// The escaped text counts as printed: 1 + 2 + 1 + 2 + 6 = 12 columns.
TEST(AlignedText, ControlCharactersAreEscapedAndWidthsCountColumns) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"s":"a\nb\t\u0000","t":"\u00e9\ud83d\ude00"}])"), kGridletImported);
  ASSERT_EQ(table.AddRow(), 1);
  // A high surrogate with no low one after it. The table stores it, but UTF-8 cannot express it,
  // so it prints as U+FFFD.
  const char16_t lone[] = {0xD800, u'x'};
  ASSERT_TRUE(table.SetString(1, 1, std::u16string_view(lone, 2)));
  EXPECT_EQ(table.ToAlignedText(),
            "s            | t\n"
            "string       | string\n"
            "-------------+-------\n"
            "a\\nb\\t\\u0000 | \xC3\xA9\xF0\x9F\x98\x80\n"
            "             | \xEF\xBF\xBDx\n"
            "(2 rows)\n");
}

TEST(AlignedText, TablesWithoutColumnsOrRows) {
  DataTable table;
  EXPECT_EQ(table.ToAlignedText(), "(0 rows)\n");
  ASSERT_EQ(Import(table, "[{},{}]"), kGridletImported);
  EXPECT_EQ(table.ToAlignedText(), "(2 rows)\n");
  // The import replaces the two rows from before, and the empty list leaves no columns, so the
  // next one added gets index 0.
  ASSERT_EQ(Import(table, R"({"items":[]})"), kGridletImported);
  ASSERT_EQ(table.AddColumn(u"only"), 0);
  EXPECT_EQ(table.ToAlignedText(), "only\nuntyped\n-------\n(0 rows)\n");
}

}  // namespace
}  // namespace RESTClient::test
