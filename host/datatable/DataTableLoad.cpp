// DataTable's loads: BeginLoad notes what EndLoad(0) needs to put the
// table back, and where the rows of the load begin, which EndLoad(1) makes
// unchanged. A replacing load sets the content aside whole (moved, not
// copied); an appending load notes where each column and the rows end,
// which is enough because in a load only the rows it added may be written.
#include "DataTable.h"

namespace RESTClient {

int32_t DataTable::BeginLoad(int32_t mode) noexcept {
  if (load_ || (mode != kLoadReplace && mode != kLoadAppend)) return -1;
  try {
    OpenLoad load;
    load.mode = mode;
    if (mode == kLoadAppend) {
      load.firstNewColumn = columns_.size();
      load.firstNewRow = rowStates_.size();
      load.marks.reserve(columns_.size());
      for (const DataColumn& column : columns_) load.marks.push_back(column.MarkNow());
    }
    load_.emplace(std::move(load));
  } catch (...) {
    return -1;
  }
  if (mode == kLoadReplace) {
    load_->setAsideColumns.swap(columns_);
    load_->setAsideIndex.swap(columnIndex_);
    load_->setAsideStates.swap(rowStates_);
    Changed();
  }
  return 1;
}

int32_t DataTable::EndLoad(int32_t commit) noexcept {
  if (!load_ || (commit != 0 && commit != 1)) return -1;
  if (commit == 1) {
    // The load's rows are what the source holds; the rows that were there
    // before an append keep their states, and with them their pending
    // edits.
    for (size_t row = load_->firstNewRow; row < rowStates_.size(); ++row) {
      rowStates_[row] = kRowUnchanged;
    }
  } else {
    RollBackLoad();
  }
  load_.reset();
  Changed();
  return 1;
}

void DataTable::RollBackLoad() noexcept {
  if (load_->mode == kLoadReplace) {
    columns_.swap(load_->setAsideColumns);
    columnIndex_.swap(load_->setAsideIndex);
    rowStates_.swap(load_->setAsideStates);
    return;
  }
  for (size_t column = load_->firstNewColumn; column < columns_.size(); ++column) {
    columnIndex_.erase(columns_[column].Name());
  }
  columns_.erase(columns_.begin() + static_cast<std::ptrdiff_t>(load_->firstNewColumn),
                 columns_.end());
  for (size_t column = 0; column < columns_.size(); ++column) {
    columns_[column].RollBack(load_->marks[column]);
  }
  rowStates_.resize(load_->firstNewRow);
}

}  // namespace RESTClient
