// The rows of a parsed body, held by the component until the whole body
// has been read, so that an invalid body never reaches the data-bound
// object. Texts are UTF-8 as the parser produced them, one after another
// in a single buffer in the order of the cells; a cell keeps only its
// length, its kind and its column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace RESTClient::gridlet {

class StagedTable {
 public:
  struct Cell {
    uint32_t length;  // bytes of text; null cells have none
    uint32_t column;
    int32_t kind;  // kCell...
  };

  // Rows and columns are numbered up to this many (fits an int32_t index).
  static constexpr size_t kMaxCount = 0x7FFFFFFE;

  // The index of the column of that key, added when new (first seen,
  // first numbered). Throws std::length_error beyond kMaxCount columns.
  uint32_t ColumnFor(std::string_view key);

  // A new row; its cells follow. Throws std::length_error beyond kMaxCount
  // rows.
  void BeginRow();
  // Appends a cell to the current row. Its text is what was appended to
  // Texts() since the last cell ended (TextMark()).
  void EndCell(uint32_t column, int32_t kind);

  // The buffer that cell texts are appended to.
  std::string& Texts() { return texts_; }
  size_t TextMark() const { return cellTextStart_; }

  void Clear();
  // Room for the texts of a body of that many bytes: they never take more
  // (unescaped strings, compact nested values), so the buffer is never
  // copied while it grows.
  void ReserveTexts(size_t bodyLength) { texts_.reserve(bodyLength); }

  size_t RowCount() const { return rowEnds_.size(); }
  size_t ColumnCount() const { return columnNames_.size(); }
  std::string_view ColumnName(size_t column) const { return columnNames_[column]; }
  // Cells [RowBegin(row), RowEnd(row)) of a row, in the order of the body.
  size_t RowBegin(size_t row) const { return row == 0 ? 0 : rowEnds_[row - 1]; }
  size_t RowEnd(size_t row) const { return rowEnds_[row]; }
  const Cell& CellAt(size_t index) const { return cells_[index]; }
  std::string_view AllTexts() const { return texts_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };

  std::vector<std::string> columnNames_;
  std::unordered_map<std::string, uint32_t, KeyHash, std::equal_to<>> columnIndex_;
  // The columns of the previous row's cells in order: rows of one body
  // mostly repeat their keys, so the next key is first compared with the
  // one at the same place there before it is looked up.
  std::vector<uint32_t> previousRowColumns_;
  std::vector<uint32_t> currentRowColumns_;

  std::vector<Cell> cells_;
  std::vector<uint64_t> rowEnds_;  // one past each row's last cell
  std::string texts_;
  size_t cellTextStart_ = 0;
};

}  // namespace RESTClient::gridlet
