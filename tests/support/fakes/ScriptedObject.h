// A data-bound object of the host's own that hands out whatever texts a
// test gives it, unchecked, as a host's object other than DataTable may:
// the export must not trust its cells. One row per entry of `rows`, the
// columns of `names`; it takes no writes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "restclient/IDataBoundObject.h"

namespace RESTClient::test {

// The names and cells are fixed at construction, and the texts handed out point into them, so
// those pointers hold as long as the object lives. Calls that would change or search the object
// answer -1, as do the reserved slots.
class ScriptedObject final : public IDataBoundObject {
 public:
  // The kind is what GetCell returns, unchecked, so a test can pair any number with any text.
  struct Cell {
    int32_t kind;
    std::u16string text;
  };

  // Each row needs a cell for every name, because GetCell bounds the column by the number of
  // names.
  ScriptedObject(std::vector<std::u16string> names, std::vector<std::vector<Cell>> rows)
      : names_(std::move(names)), rows_(std::move(rows)) {}

  int32_t Reset() noexcept override { return -1; }
  int32_t GetColumnCount() noexcept override { return static_cast<int32_t>(names_.size()); }
  int32_t GetRowCount() noexcept override { return static_cast<int32_t>(rows_.size()); }
  int32_t AddColumn(const char16_t*, int32_t, int32_t) noexcept override { return -1; }
  // Even an existing name is not found; columns are reached by index alone.
  int32_t FindColumn(const char16_t*, int32_t) noexcept override { return -1; }
  int32_t GetColumnName(int32_t column, const char16_t** name, int32_t* length) noexcept override {
    // Outside the range both outputs stay untouched. The length counts UTF-16 units without the
    // terminating zero.
    if (column < 0 || column >= GetColumnCount()) return -1;
    const std::u16string& text = names_[static_cast<size_t>(column)];
    *name = text.c_str();
    *length = static_cast<int32_t>(text.size());
    return 1;
  }
  // No column promises a type, so a reader has to look at the kind of each cell.
  int32_t GetColumnType(int32_t) noexcept override { return kColumnMixed; }
  int32_t AddRow() noexcept override { return -1; }
  int32_t GetRowState(int32_t row) noexcept override {
    // Every existing row counts as added, which leaves no unchanged or deleted rows to tell apart.
    return row >= 0 && row < GetRowCount() ? kRowAdded : -1;
  }
  int32_t SetRowState(int32_t, int32_t) noexcept override { return -1; }
  int32_t AcceptChanges() noexcept override { return -1; }
  int32_t GetCell(int32_t row, int32_t column, const char16_t** text,
                  int32_t* length) noexcept override {
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return -1;
    // The length covers the whole text, including zero units inside it, at which a reader going by
    // the terminator would stop early.
    const Cell& cell = rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
    *text = cell.text.c_str();
    *length = static_cast<int32_t>(cell.text.size());
    // The kind doubles as the result: a cell scripted with kind -1 looks like a failed call,
    // although text and length are set.
    return cell.kind;
  }
  int32_t SetCell(int32_t, int32_t, int32_t, const char16_t*, int32_t) noexcept override {
    return -1;
  }
  int32_t BeginLoad(int32_t) noexcept override { return -1; }
  int32_t EndLoad(int32_t) noexcept override { return -1; }
  int32_t Reserved15() noexcept override { return -1; }
  int32_t Reserved16() noexcept override { return -1; }
  int32_t Reserved17() noexcept override { return -1; }
  int32_t Reserved18() noexcept override { return -1; }
  int32_t Reserved19() noexcept override { return -1; }
  int32_t Reserved20() noexcept override { return -1; }
  int32_t Reserved21() noexcept override { return -1; }
  int32_t Reserved22() noexcept override { return -1; }
  int32_t Reserved23() noexcept override { return -1; }
  int32_t Reserved24() noexcept override { return -1; }
  int32_t Reserved25() noexcept override { return -1; }
  int32_t Reserved26() noexcept override { return -1; }
  int32_t Reserved27() noexcept override { return -1; }
  int32_t GetText(const char16_t** text) noexcept override {
    *text = nullptr;
    return -1;
  }

 private:
  std::vector<std::u16string> names_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace RESTClient::test
