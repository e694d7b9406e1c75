// DataTable: the reference data-bound object for hosts and tests. A table
// of named, typed columns and rows with row states (the model is described
// in restclient/IDataBoundObject.h), behind IDataBoundObject for the
// data-bound object component and the module, and with a plain C++ API for
// the host's own code. Its GetText is the table as a JSON array of objects,
// the same text as the component's export of all rows and columns.
//
// Every cell write is checked: numbers must be JSON numbers, booleans
// "true" or "false", json cells a JSON array or object nested at most
// kGridletMaxCellDepth (510) levels, so the table's text is always valid
// JSON that the component imports again. Strings and names take any UTF-16;
// one that holds an unpaired surrogate has no JSON form, and a table that
// holds one has no text (GetText answers -1) until it is gone.
//
// A text given to an operation may view the table's own storage (a cell's
// text, a name): the operation reads it before anything moves.
//
// One thread at a time; the object is neither copied nor moved, since
// components hold its address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "DataColumn.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient {

class DataTable final : public IDataBoundObject {
 public:
  struct Cell {
    int32_t kind;              // kCell...
    std::u16string_view text;  // valid until the table next changes
  };

  DataTable() = default;
  ~DataTable() = default;
  DataTable(const DataTable&) = delete;
  DataTable& operator=(const DataTable&) = delete;

  // The host's API. Indices out of range answer -1, false or nothing.
  int32_t ColumnCount() const noexcept { return static_cast<int32_t>(columns_.size()); }
  int32_t RowCount() const noexcept { return static_cast<int32_t>(rowStates_.size()); }
  // The new column's index, or -1 (name taken, unknown type, no memory).
  int32_t AddColumn(std::u16string_view name, int32_t type = kColumnUntyped) noexcept;
  int32_t FindColumn(std::u16string_view name) const noexcept;
  std::optional<std::u16string_view> ColumnName(int32_t column) const noexcept;
  int32_t ColumnType(int32_t column) const noexcept;
  int32_t RowState(int32_t row) const noexcept;
  std::optional<Cell> CellAt(int32_t row, int32_t column) const noexcept;
  // False when the text does not fit the kind, or in a load for a row the
  // load did not add.
  bool SetCell(int32_t row, int32_t column, int32_t kind, std::u16string_view text) noexcept;
  bool SetNull(int32_t row, int32_t column) noexcept;
  bool SetString(int32_t row, int32_t column, std::u16string_view text) noexcept;
  // The shortest text that reads back as `value`; false for NaN and
  // infinities, which JSON cannot write.
  bool SetNumber(int32_t row, int32_t column, double value) noexcept;
  bool SetNumberText(int32_t row, int32_t column, std::u16string_view text) noexcept;
  bool SetBoolean(int32_t row, int32_t column, bool value) noexcept;
  bool SetJson(int32_t row, int32_t column, std::u16string_view text) noexcept;
  // GetText as a view; nothing when memory is short.
  std::optional<std::u16string_view> JsonText() noexcept;
  // The table for printing, in UTF-8 (AlignedText.cpp describes the form).
  std::string ToAlignedText() const noexcept;

  // IDataBoundObject.
  int32_t Reset() noexcept override;
  int32_t GetColumnCount() noexcept override { return ColumnCount(); }
  int32_t GetRowCount() noexcept override { return RowCount(); }
  int32_t AddColumn(const char16_t* name, int32_t nameLength, int32_t type) noexcept override;
  int32_t FindColumn(const char16_t* name, int32_t nameLength) noexcept override;
  int32_t GetColumnName(int32_t column, const char16_t** name,
                        int32_t* nameLength) noexcept override;
  int32_t GetColumnType(int32_t column) noexcept override { return ColumnType(column); }
  int32_t AddRow() noexcept override;
  int32_t GetRowState(int32_t row) noexcept override { return RowState(row); }
  int32_t SetRowState(int32_t row, int32_t state) noexcept override;
  int32_t AcceptChanges() noexcept override;
  int32_t GetCell(int32_t row, int32_t column, const char16_t** text,
                  int32_t* length) noexcept override;
  int32_t SetCell(int32_t row, int32_t column, int32_t kind, const char16_t* text,
                  int32_t length) noexcept override;
  int32_t BeginLoad(int32_t mode) noexcept override;
  int32_t EndLoad(int32_t commit) noexcept override;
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
  int32_t GetText(const char16_t** text) noexcept override;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view name) const noexcept {
      return std::hash<std::u16string_view>{}(name);
    }
  };
  using ColumnIndex = std::unordered_map<std::u16string, int32_t, NameHash, std::equal_to<>>;

  // What a load needs to put the table back (DataTableLoad.cpp).
  struct OpenLoad {
    int32_t mode = kLoadReplace;
    // kLoadReplace: the table's content, set aside.
    std::vector<DataColumn> setAsideColumns;
    ColumnIndex setAsideIndex;
    std::vector<uint8_t> setAsideStates;
    // kLoadAppend: where the old content ends.
    size_t firstNewColumn = 0;
    size_t firstNewRow = 0;
    std::vector<DataColumn::Mark> marks;
  };

  bool IsCell(int32_t row, int32_t column) const noexcept;
  // In a load, only the rows the load added may change.
  bool MayChangeRow(int32_t row) const noexcept;
  void Changed() noexcept { textCurrent_ = false; }
  void RollBackLoad() noexcept;

  std::vector<DataColumn> columns_;
  ColumnIndex columnIndex_;
  std::vector<uint8_t> rowStates_;  // kRow... of each row
  std::optional<OpenLoad> load_;
  std::u16string text_;  // GetText's, while textCurrent_
  bool textCurrent_ = false;
};

}  // namespace RESTClient
