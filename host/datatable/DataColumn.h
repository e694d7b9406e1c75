// One column of a DataTable: its name, its type and its cells. The texts of
// all string, number and json cells of the column share a few large blocks
// (ColumnTexts.h), each followed by a NUL unit, so that a table of many
// small cells costs a few allocations per column rather than one per cell.
// Null and boolean cells keep no text of their own. Cells and texts are
// kept in chunks that never move once full (memory/ChunkedArray.h,
// ColumnTexts.h): a large table is written into its memory once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ColumnTexts.h"
#include "memory/ChunkedArray.h"

namespace RESTClient {

class DataColumn {
 public:
  struct CellView {
    int32_t kind;
    std::u16string_view text;  // followed by a NUL unit
  };

  // Where a column stood, for putting it back (DataTable's loads).
  struct Mark {
    size_t cells;
    ColumnTexts::End texts;
    size_t unusedUnits;
    int32_t type;
  };

  DataColumn(std::u16string name, int32_t type) noexcept : name_(std::move(name)), type_(type) {}

  const std::u16string& Name() const { return name_; }
  int32_t Type() const { return type_; }
  size_t CellCount() const { return cells_.size(); }
  CellView Cell(size_t row) const;

  // Appends a null cell; throws std::bad_alloc and then is unchanged.
  void AppendNull();
  void RemoveLast() noexcept { cells_.pop_back(); }
  // Writes a cell whose text fits its kind (checked by the caller) and
  // updates the column's type. Throws std::bad_alloc and then is unchanged.
  void Write(size_t row, int32_t kind, std::u16string_view text);
  // Gives back the space of overwritten texts once it is most of the
  // buffer; nothing happens when memory is short.
  void ReclaimSpace() noexcept;

  Mark MarkNow() const noexcept;
  // Back to a mark taken earlier, when only cells after it were added or
  // written since.
  void RollBack(const Mark& mark) noexcept;

 private:
  struct CellRef {
    size_t offset;  // the place in texts_, for string, number and json cells
    uint32_t length;
    int32_t kind;
  };

  static bool KeepsText(int32_t kind);

  std::u16string name_;
  int32_t type_;
  // 2^18 cells of 16 bytes: chunks of 4 MiB.
  memory::ChunkedArray<CellRef, 18> cells_;
  ColumnTexts texts_;
  size_t unusedUnits_ = 0;  // of texts_, left by overwritten cells
};

}  // namespace RESTClient
