/*
 * Stages parsed rows as one flat run of cells, with each row marked by where its cells end. A
 * caller begins a row, then for each value asks for the key's column and adds a cell, either from
 * a given text or from what it appended to the shared buffer. Both ways of adding end in one step
 * that settles repeated keys and the counts.
 */
#include "StagedTable.h"

#include <functional>
#include <stdexcept>

#include "ImportCaps.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

namespace {

constexpr uint32_t kNoCell = UINT32_MAX;

static_assert(kGridletMaxColumns <= UINT16_MAX, "a column index fits a cell's 16 bits");

}  // namespace

uint32_t StagedTable::ColumnFor(std::string_view key) {
  // Each call takes the next place in the row, so call it once per cell, in body order.
  const size_t place = currentRowColumns_.size();
  uint32_t column;
  if (place < previousRowColumns_.size() && columnNames_[previousRowColumns_[place]] == key) {
    column = previousRowColumns_[place];
  } else if (const auto found = columnIndex_.find(key); found != columnIndex_.end()) {
    column = found->second;
  } else {
    const auto columns = static_cast<int64_t>(columnNames_.size()) + 1;
    if (!ColumnsWithinCaps(columns) ||
        !CellsWithinCaps(CellsOfTable(static_cast<int64_t>(RowCount()), columns))) {
      return kNoColumn;
    }
    column = static_cast<uint32_t>(columnNames_.size());
    latestCellOfColumn_.push_back(kNoCell);
    columnNames_.emplace_back(key);
    columnIndex_.emplace(columnNames_.back(), column);
  }
  currentRowColumns_.push_back(column);
  return column;
}

bool StagedTable::BeginRow() {
  const auto rows = static_cast<int64_t>(RowCount()) + 1;
  if (!CellsWithinCaps(CellsOfTable(rows, static_cast<int64_t>(ColumnCount())))) return false;
  // A row without cells leaves the earlier key order in place for the next row's comparison.
  if (!currentRowColumns_.empty()) previousRowColumns_.swap(currentRowColumns_);
  currentRowColumns_.clear();
  // The row starts empty; each pushed cell then moves this end by one.
  rowEnds_.push_back(static_cast<uint32_t>(cells_.size()));
  cellTextStart_ = texts_.size();
  return true;
}

void StagedTable::PushCell(uint32_t column, int32_t kind, size_t offset, size_t length,
                           bool inBody) {
  if (length > UINT32_MAX || offset > UINT32_MAX || cells_.size() >= kNoCell) {
    throw std::length_error("too large");
  }
  uint32_t& latest = latestCellOfColumn_[column];
  // Cells of earlier rows lie below the row's begin: if it begins at 3, a latest cell of 1 is
  // older, while 4 is a repeat.
  if (latest != kNoCell && latest >= RowBegin(RowCount() - 1)) {
    cells_[latest].kind = kSuperseded;  // the same key earlier in this row
    --values_;
  }
  latest = static_cast<uint32_t>(cells_.size());
  cells_.push_back(Cell{static_cast<uint32_t>(offset), static_cast<uint32_t>(length),
                        static_cast<uint16_t>(column), static_cast<int8_t>(kind), inBody});
  ++rowEnds_.back();
  ++values_;
  cellTextStart_ = texts_.size();
}

void StagedTable::AddCell(uint32_t column, int32_t kind, std::string_view text) {
  // std::less orders pointers into unrelated buffers, which the built-in comparison does not
  // guarantee.
  const std::less<const char*> before;
  const char* const body = body_.data();
  if (!text.empty() && !before(text.data(), body) &&
      !before(body + body_.size(), text.data() + text.size())) {
    PushCell(column, kind, static_cast<size_t>(text.data() - body), text.size(), true);
    return;
  }
  // The offset below holds only if no text is pending in the buffer from Texts().
  texts_.append(text.data(), text.size());
  PushCell(column, kind, cellTextStart_, text.size(), false);
}

void StagedTable::EndCell(uint32_t column, int32_t kind) {
  PushCell(column, kind, cellTextStart_, texts_.size() - cellTextStart_, false);
}

void StagedTable::Clear() {
  columnNames_.clear();
  columnIndex_.clear();
  previousRowColumns_.clear();
  currentRowColumns_.clear();
  latestCellOfColumn_.clear();
  cells_.clear();
  rowEnds_.clear();
  texts_.clear();
  cellTextStart_ = 0;
  values_ = 0;
}

}  // namespace RESTClient::gridlet
