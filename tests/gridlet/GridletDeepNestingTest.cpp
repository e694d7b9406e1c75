// JSON nested 100,000 levels deep, walked on a 1 MiB stack (the Windows
// default), where a walk that recurses once per level overflows after a
// few thousand: the import refuses it, DataTable refuses it as a json cell
// and the export refuses it from an object of the host's own, each
// without recursion.
#include "GridletFixture.h"
#include "support/SmallStack.h"
#include "support/fakes/ScriptedObject.h"

namespace RESTClient::test {
namespace {

constexpr size_t kDeep = 100'000;

std::string Arrays(size_t levels) {
  return std::string(levels, '[') + std::string(levels, ']');
}

std::string Objects(size_t levels) {
  std::string text;
  for (size_t level = 0; level < levels; ++level) text += "{\"a\":";
  return text + "0" + std::string(levels, '}');
}

struct DeepBody {
  const char* name;
  std::string body;
  int32_t status;
};

void PrintTo(const DeepBody& deep, std::ostream* out) {
  *out << deep.name;
}

const DeepBody kDeepBodies[] = {
    // An array in the array of rows is no row: refused at level 2.
    {"Arrays", Arrays(kDeep), kGridletNotATable},
    {"NeverClosed", std::string(kDeep, '['), kGridletNotATable},
    {"Objects", Objects(kDeep), kGridletTooDeep},
    {"InACell", "[{\"a\":" + Arrays(kDeep) + "}]", kGridletTooDeep},
    {"InAnObjectRow", "{\"a\":" + Objects(kDeep) + "}", kGridletTooDeep},
    {"InAWrapper", "{\"rows\":[{\"a\":" + Arrays(kDeep) + "}]}", kGridletTooDeep},
    {"ObjectsNeverClosed", Objects(kDeep).substr(0, kDeep * 5), kGridletTooDeep},
};

class DeepBodies : public ::testing::TestWithParam<DeepBody> {};

TEST_P(DeepBodies, AreRefusedOnASmallStack) {
  DataTable table;
  FillSample(table);
  const std::string before = Dump(table);
  int32_t replaced = 0;
  int32_t appended = 0;
  ASSERT_TRUE(RunOnSmallStack([&] {
    replaced = Import(table, GetParam().body);
    appended = Import2(table, GetParam().body);
  }));
  EXPECT_EQ(replaced, GetParam().status);
  EXPECT_EQ(appended, GetParam().status);
  EXPECT_EQ(Dump(table), before);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeepBodies, ::testing::ValuesIn(kDeepBodies), CaseName<DeepBody>);

TEST(DeepJsonCells, DataTableRefusesThemOnASmallStack) {
  DataTable table;
  ASSERT_EQ(table.AddColumn(u"v"), 0);
  ASSERT_EQ(table.AddRow(), 0);
  const std::u16string deep = Utf16(Arrays(kDeep));
  bool written = true;
  std::string shown;
  ASSERT_TRUE(RunOnSmallStack([&] {
    written = table.SetJson(0, 0, deep);
    shown = table.ToAlignedText();
  }));
  EXPECT_FALSE(written);
  EXPECT_EQ(ExportAll(table), R"([{"v":null}])");
  EXPECT_NE(shown.find("(1 row)"), std::string::npos);
}

TEST(DeepJsonCells, TheExportRefusesThemOnASmallStack) {
  ScriptedObject object({u"v"}, {{{kCellJson, Utf16(Arrays(kDeep))}}});
  ExportInterface exporter = MakeExport(&object);
  ASSERT_NE(exporter, nullptr);
  const char16_t* compact = u"";
  const char16_t* pretty = u"";
  ASSERT_TRUE(RunOnSmallStack([&] {
    compact = exporter->ExportB(0, kExportToEnd);
    pretty = exporter->ExportC(0, kExportToEnd, kExportPretty | kExportSingleObject);
  }));
  EXPECT_EQ(compact, nullptr);
  EXPECT_EQ(pretty, nullptr);
}

}  // namespace
}  // namespace RESTClient::test
