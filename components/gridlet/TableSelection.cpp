/*
 * Checks the export values against the object's current size and turns inclusive row and column
 * ranges into half-open ones, which the writer can loop over directly. A value that does not fit
 * gives no selection; nothing is clipped.
 */
#include "TableSelection.h"

namespace RESTClient::gridlet {

namespace {

// [first, last] of `count` items as [first, end); last kExportToEnd means
// the last item, and then first may equal count (an empty range).
bool ResolveRange(int32_t first, int32_t last, int32_t count, int32_t& begin, int32_t& end) {
  if (count < 0 || first < 0) return false;
  if (last == kExportToEnd) {
    if (first > count) return false;
    begin = first;
    end = count;
    return true;
  }
  // With count 5, 1 to 3 becomes [1, 4) and a last of 5 is refused. Since last is below count,
  // last + 1 cannot overflow.
  if (last < first || last >= count) return false;
  begin = first;
  end = last + 1;
  return true;
}

}  // namespace

std::optional<TableSelection> SelectForExport(IDataBoundObject& table, int32_t firstRow,
                                              int32_t lastRow, int32_t options, int32_t firstColumn,
                                              int32_t lastColumn, int32_t rowState) noexcept {
  if ((options & ~kExportKnownOptions) != 0) return std::nullopt;
  if (rowState < kExportAllRows || rowState > kExportAddedRows) return std::nullopt;
  TableSelection selection;
  selection.options = options;
  selection.rowState = rowState;
  if (!ResolveRange(firstRow, lastRow, table.GetRowCount(), selection.firstRow, selection.endRow) ||
      !ResolveRange(firstColumn, lastColumn, table.GetColumnCount(), selection.firstColumn,
                    selection.endColumn)) {
    return std::nullopt;
  }
  return selection;
}

// An object without rows gives the empty range [0, 0), not a failure.
std::optional<TableSelection> SelectWholeTable(IDataBoundObject& table) noexcept {
  return SelectForExport(table, 0, kExportToEnd, 0, 0, kExportToEnd, kExportAllRows);
}

}  // namespace RESTClient::gridlet
