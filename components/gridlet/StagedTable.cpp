#include "StagedTable.h"

#include <stdexcept>

namespace RESTClient::gridlet {

uint32_t StagedTable::ColumnFor(std::string_view key) {
  const size_t place = currentRowColumns_.size();
  uint32_t column;
  if (place < previousRowColumns_.size() && columnNames_[previousRowColumns_[place]] == key) {
    column = previousRowColumns_[place];
  } else if (const auto found = columnIndex_.find(key); found != columnIndex_.end()) {
    column = found->second;
  } else {
    if (columnNames_.size() >= kMaxCount) throw std::length_error("too many columns");
    column = static_cast<uint32_t>(columnNames_.size());
    columnNames_.emplace_back(key);
    columnIndex_.emplace(columnNames_.back(), column);
  }
  currentRowColumns_.push_back(column);
  return column;
}

void StagedTable::BeginRow() {
  if (rowEnds_.size() >= kMaxCount) throw std::length_error("too many rows");
  if (!currentRowColumns_.empty()) previousRowColumns_.swap(currentRowColumns_);
  currentRowColumns_.clear();
  rowEnds_.push_back(cells_.size());
  cellTextStart_ = texts_.size();
}

void StagedTable::EndCell(uint32_t column, int32_t kind) {
  const size_t length = texts_.size() - cellTextStart_;
  if (length > UINT32_MAX) throw std::length_error("text too long");
  cells_.push_back(Cell{static_cast<uint32_t>(length), column, kind});
  ++rowEnds_.back();
  cellTextStart_ = texts_.size();
}

void StagedTable::Clear() {
  columnNames_.clear();
  columnIndex_.clear();
  previousRowColumns_.clear();
  currentRowColumns_.clear();
  cells_.clear();
  rowEnds_.clear();
  texts_.clear();
  cellTextStart_ = 0;
}

}  // namespace RESTClient::gridlet
