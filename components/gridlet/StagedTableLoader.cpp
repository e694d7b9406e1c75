/*
 * Copies a staged table into a data-bound object in two guarded steps. The first compares the
 * resulting size with the caps and maps staged columns to the object's, before any load is open.
 * The second adds the missing columns and writes the rows between BeginLoad and EndLoad, using
 * that mapping, so Prepare must have returned 0 before Run is called. Inside, 0 means go on, and
 * any other value ends the work and is handed to the caller.
 */
#include "StagedTableLoader.h"

#include <string>
#include <vector>

#include "GridletGuard.h"
#include "ImportCaps.h"
#include "Utf8ToUtf16.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

namespace {

// The largest int32_t. Text lengths are passed to the object as int32_t, so a longer text has to
// be refused before the cast.
constexpr size_t kMaxTextUnits = 0x7FFFFFFF;
constexpr int32_t kNewColumn = -1;

class Loader {
 public:
  Loader(const StagedTable& table, IDataBoundObject& object, int32_t mode)
      : table_(table), object_(object), mode_(mode) {}

  // Before the load: the object's columns of the staged ones, and whether
  // the table that results stays within the caps. 0, or the status.
  int32_t Prepare() {
    // In replace mode this stays as it is: every staged column counts as new, and the object's
    // present size counts as zero.
    columns_.assign(table_.ColumnCount(), kNewColumn);
    int64_t rowsBefore = 0;
    int64_t columnsBefore = 0;
    int64_t newColumns = static_cast<int64_t>(table_.ColumnCount());
    if (mode_ == kLoadAppend) {
      rowsBefore = object_.GetRowCount();
      columnsBefore = object_.GetColumnCount();
      if (rowsBefore < 0 || columnsBefore < 0) return kGridletObjectRefused;
      for (size_t column = 0; column < table_.ColumnCount(); ++column) {
        const std::u16string_view name = Name(column);
        if (name.size() > kMaxTextUnits) return kGridletTooLarge;
        columns_[column] = object_.FindColumn(name.data(), static_cast<int32_t>(name.size()));
        if (columns_[column] >= 0) --newColumns;
      }
    }
    const int64_t rows = rowsBefore + static_cast<int64_t>(table_.RowCount());
    // An object with 5 columns that takes 3 staged ones, 2 of them found by name, has newColumns 1
    // and ends with 6.
    const int64_t columns = columnsBefore + newColumns;
    const int64_t cellsBefore = CellsOfTable(rowsBefore, columnsBefore);
    const int64_t cells = CellsOfTable(rows, columns);
    // Each row counts as one value besides its cells: 10 rows with 30 staged values give 40.
    const auto values = static_cast<int64_t>(table_.RowCount() + table_.ValueCount());
    // The caps on columns and cells apply only where the load makes the table grow, so an object
    // already beyond them can still take an append that adds no columns or cells. Sparseness is
    // judged on the growth alone.
    if ((newColumns > 0 && !ColumnsWithinCaps(columns)) ||
        (cells > cellsBefore && !CellsWithinCaps(cells)) ||
        !SparsenessWithinCaps(cells - cellsBefore, values)) {
      return kGridletBeyondCaps;
    }
    return 0;
  }

  // In the load. 0, or the status of the failure.
  int32_t Run() {
    if (int32_t status = AddColumns(); status != 0) return status;
    return WriteRows();
  }

 private:
  // The view points into scratch_ and holds only until the next conversion, of a name or of a
  // cell's text.
  std::u16string_view Name(size_t column) {
    return ConvertUtf8ToUtf16(table_.ColumnName(column), scratch_);
  }

  int32_t AddColumns() {
    for (size_t column = 0; column < table_.ColumnCount(); ++column) {
      if (columns_[column] != kNewColumn) continue;
      const std::u16string_view name = Name(column);
      if (name.size() > kMaxTextUnits) return kGridletTooLarge;
      const int32_t index =
          object_.AddColumn(name.data(), static_cast<int32_t>(name.size()), kColumnUntyped);
      if (index < 0) return kGridletObjectRefused;
      columns_[column] = index;
    }
    return 0;
  }

  int32_t WriteRows() {
    for (size_t row = 0; row < table_.RowCount(); ++row) {
      const int32_t target = object_.AddRow();
      if (target < 0) return kGridletObjectRefused;
      for (size_t index = table_.RowBegin(row); index < table_.RowEnd(row); ++index) {
        const StagedTable::Cell& cell = table_.CellAt(index);
        // A superseded cell is passed over, so its text never reaches the object. A column without
        // a cell in this row gets no SetCell call either.
        if (cell.kind == StagedTable::kSuperseded) continue;
        const std::u16string_view text = ConvertUtf8ToUtf16(table_.TextOf(cell), scratch_);
        if (text.size() > kMaxTextUnits) return kGridletTooLarge;
        if (object_.SetCell(target, columns_[cell.column], cell.kind, text.data(),
                            static_cast<int32_t>(text.size())) != 1) {
          return kGridletObjectRefused;
        }
      }
    }
    return 0;
  }

  const StagedTable& table_;
  IDataBoundObject& object_;
  const int32_t mode_;
  std::vector<int32_t> columns_;  // the object's column of each staged column
  std::u16string scratch_;
};

}  // namespace

int32_t LoadStagedTable(const StagedTable& table, IDataBoundObject& object, int32_t mode) noexcept {
  Loader loader(table, object, mode);
  // A failure before the load leaves the object alone; one during it ends
  // the load unfinished.
  const int32_t begun = Guarded([&]() -> int32_t {
    const int32_t prepared = loader.Prepare();
    if (prepared != 0) return prepared;
    // BeginLoad comes last in this step, so a nonzero result means that no load was reported open
    // and there is none to end.
    return object.BeginLoad(mode) == 1 ? 0 : kGridletObjectRefused;
  });
  if (begun != 0) return begun;
  const int32_t status = Guarded([&]() -> int32_t { return loader.Run(); });
  if (status != 0) {
    object.EndLoad(0);
    return status;
  }
  if (object.EndLoad(1) != 1) {
    object.EndLoad(0);  // in case the object kept the load open
    return kGridletObjectRefused;
  }
  return kGridletImported;
}

}  // namespace RESTClient::gridlet
