// The ABI of the component and of the data-bound object: every named
// operation sits in its documented slot, the factory makes what each mode
// asks for, and reserved slots answer -1 or null. (That
// CreateGridletInterface is the only export is checked by the test
// exports.tqgridlet190.)
#include "GridletFixture.h"
#include "support/SlotTable.h"

namespace RESTClient::test {
namespace {

// A slot is a method's position among the virtual functions, which follows the order of
// declaration. Inserting or moving a method shifts those after it, and a caller built against the
// old order would then reach a different function.
TEST(GridletSlots, ImportInterface) {
  ExpectSlots({
      {"Reserved0", SlotIndex(&IGridletImport::Reserved0), 0},
      {"Import", SlotIndex(&IGridletImport::Import), 1},
      {"Import2", SlotIndex(&IGridletImport::Import2), 2},
      {"Release", SlotIndex(&IGridletImport::Release), 3},
  });
}

TEST(GridletSlots, ExportInterface) {
  // The reserved methods checked here are neighbours of the named ones, so a gap of the wrong size
  // shows up. With one reserved slot too few between ExportD at 15 and ExportC at 25, ExportC and
  // the entries after it would each be one too low.
  ExpectSlots({
      {"Reserved0", SlotIndex(&IGridletExport::Reserved0), 0},
      {"Reserved14", SlotIndex(&IGridletExport::Reserved14), 14},
      {"ExportD", SlotIndex(&IGridletExport::ExportD), 15},
      {"Reserved24", SlotIndex(&IGridletExport::Reserved24), 24},
      {"ExportC", SlotIndex(&IGridletExport::ExportC), 25},
      {"ExportA", SlotIndex(&IGridletExport::ExportA), 26},
      {"Reserved27", SlotIndex(&IGridletExport::Reserved27), 27},
      {"ExportB", SlotIndex(&IGridletExport::ExportB), 28},
      {"Reserved45", SlotIndex(&IGridletExport::Reserved45), 45},
      {"Release", SlotIndex(&IGridletExport::Release), 46},
  });
}

TEST(GridletSlots, DataBoundObject) {
  // Slots 0 to 14 are checked one by one; of the reserved run from 15 to 27 the two ends are
  // enough, since a missing or extra slot between them moves Reserved27 and GetText.
  ExpectSlots({
      {"Reset", SlotIndex(&IDataBoundObject::Reset), 0},
      {"GetColumnCount", SlotIndex(&IDataBoundObject::GetColumnCount), 1},
      {"GetRowCount", SlotIndex(&IDataBoundObject::GetRowCount), 2},
      {"AddColumn", SlotIndex(&IDataBoundObject::AddColumn), 3},
      {"FindColumn", SlotIndex(&IDataBoundObject::FindColumn), 4},
      {"GetColumnName", SlotIndex(&IDataBoundObject::GetColumnName), 5},
      {"GetColumnType", SlotIndex(&IDataBoundObject::GetColumnType), 6},
      {"AddRow", SlotIndex(&IDataBoundObject::AddRow), 7},
      {"GetRowState", SlotIndex(&IDataBoundObject::GetRowState), 8},
      {"SetRowState", SlotIndex(&IDataBoundObject::SetRowState), 9},
      {"AcceptChanges", SlotIndex(&IDataBoundObject::AcceptChanges), 10},
      {"GetCell", SlotIndex(&IDataBoundObject::GetCell), 11},
      {"SetCell", SlotIndex(&IDataBoundObject::SetCell), 12},
      {"BeginLoad", SlotIndex(&IDataBoundObject::BeginLoad), 13},
      {"EndLoad", SlotIndex(&IDataBoundObject::EndLoad), 14},
      {"Reserved15", SlotIndex(&IDataBoundObject::Reserved15), 15},
      {"Reserved27", SlotIndex(&IDataBoundObject::Reserved27), 27},
      {"GetText", SlotIndex(&IDataBoundObject::GetText), 28},
  });
}

TEST(GridletFactory, MakesTheInterfaceOfEachModeAndNothingForOtherModes) {
  CreateGridletInterfaceFunction factory = GridletFactory();
  ASSERT_NE(factory, nullptr);
  DataTable table;
  // The factory is called directly because MakeImport and MakeExport can only ask for their own
  // modes.
  EXPECT_EQ(factory(&table, 2), nullptr);
  EXPECT_EQ(factory(&table, -1), nullptr);

  // Each interface answers its own operations: an import of one row fills
  // the table, and the export interface writes it.
  ImportInterface import = MakeImport(&table);
  ASSERT_NE(import, nullptr);
  const std::string body = R"([{"a":1}])";
  // Called on the interface made above and not through the Import helper, which would make another
  // one. The body is already in the compact form of the export, so it can serve as the expected
  // text below.
  EXPECT_EQ(import->Import(reinterpret_cast<const uint8_t*>(body.data()),
                           static_cast<uint32_t>(body.size())),
            kGridletImported);
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(Utf8(exporter->ExportB(0, kExportToEnd)), body);
}

TEST(GridletFactory, ReservedSlotsAnswerNothing) {
  DataTable table;
  ImportInterface import = MakeImport(&table);
  ExportInterface exporter = MakeExport(&table);
  ASSERT_NE(import, nullptr);
  ASSERT_NE(exporter, nullptr);
  // The reserved answer follows the return type: -1 where a slot returns a number, null where it
  // returns text.
  EXPECT_EQ(import->Reserved0(), -1);
  EXPECT_EQ(exporter->Reserved0(), nullptr);
  EXPECT_EQ(exporter->Reserved27(), nullptr);
  EXPECT_EQ(exporter->Reserved45(), nullptr);
  // The calls go through the interface type, as the component sees the table.
  IDataBoundObject& object = table;
  EXPECT_EQ(object.Reserved15(), -1);
  EXPECT_EQ(object.Reserved27(), -1);
}

TEST(GridletFactory, InterfacesForANullObjectAnswerFailures) {
  // A null object does not stop the factory: both interfaces are made, and the failure comes from
  // each operation instead.
  ImportInterface import = MakeImport(nullptr);
  ExportInterface exporter = MakeExport(nullptr);
  ASSERT_NE(import, nullptr);
  ASSERT_NE(exporter, nullptr);
  // An empty array is a valid body that imports into a real table, so the status can only come
  // from the null object.
  const uint8_t body[] = {'[', ']'};
  EXPECT_EQ(import->Import(body, sizeof body), kGridletNullObject);
  EXPECT_EQ(import->Import2(body, sizeof body), kGridletNullObject);
  EXPECT_EQ(exporter->ExportB(0, kExportToEnd), nullptr);
  EXPECT_EQ(exporter->ExportD(0, kExportToEnd, 0, 0, kExportToEnd, 0), nullptr);
}

}  // namespace
}  // namespace RESTClient::test
