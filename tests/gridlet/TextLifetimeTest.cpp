// Every text the export interface hands out stays valid, and unchanged,
// until its Release, whatever happens to the table meanwhile (AddressSanitizer
// reports a text read after it was freed). The object's own text stays the
// same until the table changes.
#include "GridletFixture.h"

namespace RESTClient::test {
namespace {

TEST(TextLifetime, ExportTextsLastUntilRelease) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1},{"a":2}])"), kGridletImported);
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  const char16_t* all = exporter->ExportB(0, kExportToEnd);
  const char16_t* first = exporter->ExportC(0, 0, 0);
  const char16_t* empty = exporter->ExportB(2, kExportToEnd);  // short: kept in place too
  ASSERT_NE(all, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(empty, nullptr);

  ASSERT_EQ(Import(table, R"([{"b":"replaced"}])"), kGridletImported);
  for (int i = 0; i < 100; ++i) ASSERT_NE(exporter->ExportB(0, 0), nullptr);

  EXPECT_EQ(Utf8(all), R"([{"a":1},{"a":2}])");
  EXPECT_EQ(Utf8(first), R"([{"a":1}])");
  EXPECT_EQ(Utf8(empty), "[]");
  EXPECT_EQ(Utf8(exporter->ExportB(0, 0)), R"([{"b":"replaced"}])");
}

TEST(TextLifetime, TheObjectsTextStaysUntilTheTableChanges) {
  DataTable table;
  ASSERT_EQ(Import(table, R"([{"a":1}])"), kGridletImported);
  const char16_t* text = nullptr;
  ASSERT_EQ(table.GetText(&text), 1);
  const char16_t* again = nullptr;
  ASSERT_EQ(table.GetText(&again), 1);
  EXPECT_EQ(again, text);  // not made again
  EXPECT_EQ(Utf8(text), R"([{"a":1}])");

  ASSERT_TRUE(table.SetNumberText(0, 0, u"2"));
  ASSERT_EQ(table.GetText(&text), 1);
  EXPECT_EQ(Utf8(text), R"([{"a":2}])");
  EXPECT_EQ(table.GetText(nullptr), -1);
}

}  // namespace
}  // namespace RESTClient::test
