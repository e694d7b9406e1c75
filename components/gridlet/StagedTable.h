// The rows of a parsed body, held by the component until the whole body
// has been read, so that an invalid body never reaches the data-bound
// object. Texts are UTF-8 as the parser produced them. A text that stands
// in the body as it is (a number, a string without escapes) is not copied:
// its cell points into the body, which outlives the import. The others
// (strings with escapes, literals, json cells) go one after another into
// the table's own buffer. A cell keeps where its text is, its length, its
// kind and its column.
//
// A key given twice in one row keeps its last value: the earlier cell is
// marked superseded (its text stays in the buffer, the loader skips it).
// The staged table never grows beyond the import's caps on columns and
// cells (ImportCaps.h): the operations that would take it there refuse.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "memory/ChunkedArray.h"
#include "memory/GrowingArray.h"

namespace RESTClient::gridlet {

class StagedTable {
 public:
  // The kind of a cell that a later value of the same key replaced.
  static constexpr int32_t kSuperseded = -1;

  struct Cell {
    uint32_t offset;  // of the text, in the body or in the table's buffer
    uint32_t length;  // bytes of text; null cells have none
    uint16_t column;  // below the cap of 4,096 columns
    int8_t kind;      // kCell..., or kSuperseded
    bool inBody;      // where `offset` counts from
  };

  // What ColumnFor answers when a new column would pass the caps.
  static constexpr uint32_t kNoColumn = UINT32_MAX;

  // The index of the column of that key, added when new (first seen,
  // first numbered); kNoColumn beyond the caps.
  uint32_t ColumnFor(std::string_view key);

  // A new row; its cells follow. False beyond the caps.
  bool BeginRow();
  // Appends a cell to the current row whose text is `text`: viewed where
  // it lies in the body, copied otherwise.
  void AddCell(uint32_t column, int32_t kind, std::string_view text);
  // Appends a cell to the current row whose text is what was appended to
  // Texts() since the last cell ended.
  void EndCell(uint32_t column, int32_t kind);

  // The buffer that the texts of json cells are appended to.
  using TextBuffer = memory::GrowingArray<char>;
  TextBuffer& Texts() { return texts_; }

  // The body whose texts the cells may view; Clear keeps it.
  void SetBody(std::string_view body) { body_ = body; }
  void Clear();

  size_t RowCount() const { return rowEnds_.size(); }
  size_t ColumnCount() const { return columnNames_.size(); }
  // The cells that hold a value (superseded ones not counted).
  size_t ValueCount() const { return values_; }
  std::string_view ColumnName(size_t column) const { return columnNames_[column]; }
  // Cells [RowBegin(row), RowEnd(row)) of a row, in the order of the body.
  size_t RowBegin(size_t row) const { return row == 0 ? 0 : rowEnds_[row - 1]; }
  size_t RowEnd(size_t row) const { return rowEnds_[row]; }
  const Cell& CellAt(size_t index) const { return cells_[index]; }
  std::string_view TextOf(const Cell& cell) const {
    if (cell.length == 0) return {};
    const char* const base = cell.inBody ? body_.data() : texts_.data();
    return std::string_view(base + cell.offset, cell.length);
  }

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
  // For each column, the index in cells_ of its latest cell, to find a key
  // given twice in a row.
  std::vector<uint32_t> latestCellOfColumn_;

  void PushCell(uint32_t column, int32_t kind, size_t offset, size_t length, bool inBody);

  std::string_view body_;
  // Chunks of 2^19 cells of 12 bytes (6 MiB), of 2^20 row ends (4 MiB).
  memory::ChunkedArray<Cell, 19> cells_;
  memory::ChunkedArray<uint32_t, 20> rowEnds_;  // one past each row's last cell
  TextBuffer texts_;
  size_t cellTextStart_ = 0;
  size_t values_ = 0;
};

}  // namespace RESTClient::gridlet
