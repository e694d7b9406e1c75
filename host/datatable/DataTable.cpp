/*
 * Holds a table by columns, with one state per row and an index from column name to position.
 * Calls that take a pointer and a length are checked by TextArgument and passed to the string_view
 * overloads, and the typed setters all end in the one SetCell that checks and writes. Successful
 * edits finish with Changed(), while GetText rebuilds the JSON text only when textCurrent_ is
 * false. While load_ is set, rows older than the load are closed to edits, and Reset and
 * AcceptChanges are refused.
 */
#include "DataTable.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "CellText.h"
#include "JsonText.h"

namespace RESTClient {

namespace {

// Indices must fit an int32_t and leave -1 free.
constexpr size_t kMaxCount = 0x7FFFFFFE;

// The range test holds only while the column types are numbered without gaps from untyped to
// mixed.
bool IsColumnType(int32_t type) {
  return type >= kColumnUntyped && type <= kColumnMixed;
}

bool IsRowState(int32_t state) {
  return state == kRowUnchanged || state == kRowModified || state == kRowAdded;
}

// A text given as pointer and length across the interface; nothing when
// the pair is not a text.
std::optional<std::u16string_view> TextArgument(const char16_t* text, int32_t length) {
  // A null pointer with length 0 is an empty text, but null with length 3, or a negative length,
  // is refused.
  if (length < 0 || (text == nullptr && length > 0)) return std::nullopt;
  if (length == 0) return std::u16string_view();
  return std::u16string_view(text, static_cast<size_t>(length));
}

}  // namespace

bool DataTable::IsCell(int32_t row, int32_t column) const noexcept {
  return row >= 0 && row < RowCount() && column >= 0 && column < ColumnCount();
}

// With firstNewRow 10, row 9 is refused and row 10 accepted. Rolling a column back cuts off what
// was added but does not restore older cells that were overwritten, so those must not change
// during a load. The row must already be known to be non-negative: the cast would turn -1 into a
// huge index that passes.
bool DataTable::MayChangeRow(int32_t row) const noexcept {
  return !load_ || static_cast<size_t>(row) >= load_->firstNewRow;
}

int32_t DataTable::AddColumn(std::u16string_view name, int32_t type) noexcept {
  if (!IsColumnType(type) || columns_.size() >= kMaxCount) return -1;
  if (columnIndex_.find(name) != columnIndex_.end()) return -1;
  const auto index = static_cast<int32_t>(columns_.size());
  try {
    // Built complete in a local, with a null for each existing row, because every column must have
    // as many cells as rowStates_ has entries.
    DataColumn column{std::u16string(name), type};
    for (size_t row = 0; row < rowStates_.size(); ++row) column.AppendNull();
    // Room first, so that nothing can fail once the name is in the index.
    // The name may view a cell or a name of this table, which the reserve
    // moves: from here on only the column's own copy is read.
    if (columns_.size() == columns_.capacity()) {
      columns_.reserve(std::max<size_t>(8, columns_.size() * 2));
    }
    // This can still throw, and then columns_ holds the same columns as before. The name is read
    // here, before the next line moves the column away.
    columnIndex_.emplace(column.Name(), index);
    columns_.push_back(std::move(column));
  } catch (...) {
    return -1;  // no memory: nothing was added
  }
  Changed();
  return index;
}

int32_t DataTable::FindColumn(std::u16string_view name) const noexcept {
  const auto found = columnIndex_.find(name);
  return found == columnIndex_.end() ? -1 : found->second;
}

std::optional<std::u16string_view> DataTable::ColumnName(int32_t column) const noexcept {
  if (column < 0 || column >= ColumnCount()) return std::nullopt;
  return std::u16string_view(columns_[static_cast<size_t>(column)].Name());
}

int32_t DataTable::ColumnType(int32_t column) const noexcept {
  if (column < 0 || column >= ColumnCount()) return -1;
  return columns_[static_cast<size_t>(column)].Type();
}

int32_t DataTable::RowState(int32_t row) const noexcept {
  if (row < 0 || row >= RowCount()) return -1;
  return rowStates_[static_cast<size_t>(row)];
}

// The text is a view, not a copy: for string, number and json cells it points into the column's
// storage, where a later write may overwrite or move it.
std::optional<DataTable::Cell> DataTable::CellAt(int32_t row, int32_t column) const noexcept {
  if (!IsCell(row, column)) return std::nullopt;
  const DataColumn::CellView cell =
      columns_[static_cast<size_t>(column)].Cell(static_cast<size_t>(row));
  return Cell{cell.kind, cell.text};
}

bool DataTable::SetCell(int32_t row, int32_t column, int32_t kind,
                        std::u16string_view text) noexcept {
  // IsCell comes first because MayChangeRow and the casts below rely on a row and column in range.
  // The kind check keeps the table's JSON valid, as Write does not check the text itself.
  if (!IsCell(row, column) || !MayChangeRow(row) || !FitsCellKind(kind, text)) return false;
  if (kind == kCellNull) text = {};
  DataColumn& target = columns_[static_cast<size_t>(column)];
  try {
    target.Write(static_cast<size_t>(row), kind, text);
  } catch (...) {
    return false;  // no memory; the cell is as it was
  }
  uint8_t& state = rowStates_[static_cast<size_t>(row)];
  // Only an unchanged row becomes modified; an added row stays added however often its cells are
  // written.
  if (state == kRowUnchanged) state = kRowModified;
  // Offsets of the rolled-back part of a load must stay put.
  if (!load_) target.ReclaimSpace();
  Changed();
  return true;
}

bool DataTable::SetNull(int32_t row, int32_t column) noexcept {
  return SetCell(row, column, kCellNull, std::u16string_view());
}

bool DataTable::SetString(int32_t row, int32_t column, std::u16string_view text) noexcept {
  return SetCell(row, column, kCellString, text);
}

bool DataTable::SetNumber(int32_t row, int32_t column, double value) noexcept {
  // JSON has no form for NaN or the infinities.
  if (!std::isfinite(value)) return false;
  char digits[32];
  // Gives the shortest text that reads back as the same double, whatever the locale: 0.1 becomes
  // "0.1" and 100000 becomes "1e+05", which is a valid JSON number too. The longest such text has
  // 24 characters, so the buffer suffices.
  const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
  if (written.ec != std::errc()) return false;
  char16_t text[sizeof digits];
  size_t length = 0;
  for (const char* digit = digits; digit < written.ptr; ++digit)
    text[length++] = static_cast<char16_t>(*digit);
  return SetCell(row, column, kCellNumber, std::u16string_view(text, length));
}

bool DataTable::SetNumberText(int32_t row, int32_t column, std::u16string_view text) noexcept {
  return SetCell(row, column, kCellNumber, text);
}

bool DataTable::SetBoolean(int32_t row, int32_t column, bool value) noexcept {
  return SetCell(row, column, kCellBoolean, value ? u"true" : u"false");
}

bool DataTable::SetJson(int32_t row, int32_t column, std::u16string_view text) noexcept {
  return SetCell(row, column, kCellJson, text);
}

std::optional<std::u16string_view> DataTable::JsonText() noexcept {
  const char16_t* text = nullptr;
  if (GetText(&text) != 1) return std::nullopt;
  // Takes the length from text_ instead of searching for the NUL; the view holds until the text is
  // next rebuilt.
  return std::u16string_view(text_);
}

int32_t DataTable::Reset() noexcept {
  // The load's firstNewRow counts rows that clearing would remove.
  if (load_) return -1;
  columns_.clear();
  columnIndex_.clear();
  rowStates_.clear();
  Changed();
  return 1;
}

int32_t DataTable::AddColumn(const char16_t* name, int32_t nameLength, int32_t type) noexcept {
  const std::optional<std::u16string_view> text = TextArgument(name, nameLength);
  return text ? AddColumn(*text, type) : -1;
}

int32_t DataTable::FindColumn(const char16_t* name, int32_t nameLength) noexcept {
  const std::optional<std::u16string_view> text = TextArgument(name, nameLength);
  return text ? FindColumn(*text) : -1;
}

int32_t DataTable::GetColumnName(int32_t column, const char16_t** name,
                                 int32_t* nameLength) noexcept {
  if (name == nullptr || nameLength == nullptr) return -1;
  *name = nullptr;
  *nameLength = 0;
  // Both results are cleared before this test, so a refused column leaves null and 0 behind.
  if (column < 0 || column >= ColumnCount()) return -1;
  const std::u16string& text = columns_[static_cast<size_t>(column)].Name();
  *name = text.c_str();
  *nameLength = static_cast<int32_t>(text.size());  // names come in with an int32_t length
  return 1;
}

// Adds a null to every column or to none. If the third of five columns runs out of memory,
// extended is 2 and only the first two are shortened again, since a failed AppendNull leaves its
// own column unchanged. If the state cannot be stored, all columns are shortened.
int32_t DataTable::AddRow() noexcept {
  if (rowStates_.size() >= kMaxCount) return -1;
  size_t extended = 0;
  try {
    for (DataColumn& column : columns_) {
      column.AppendNull();
      ++extended;
    }
    rowStates_.push_back(kRowAdded);
  } catch (...) {
    for (size_t column = 0; column < extended; ++column) columns_[column].RemoveLast();
    return -1;
  }
  Changed();
  return static_cast<int32_t>(rowStates_.size() - 1);
}

// Sets the state whatever it was before, so unlike SetCell it can turn an added row into an
// unchanged one.
int32_t DataTable::SetRowState(int32_t row, int32_t state) noexcept {
  if (row < 0 || row >= RowCount() || !IsRowState(state) || !MayChangeRow(row)) return -1;
  rowStates_[static_cast<size_t>(row)] = static_cast<uint8_t>(state);
  Changed();
  return 1;
}

int32_t DataTable::AcceptChanges() noexcept {
  // A load in progress closes its older rows to changes, and the loop below would reset their
  // states as well.
  if (load_) return -1;
  for (uint8_t& state : rowStates_) state = kRowUnchanged;
  Changed();
  return 1;
}

int32_t DataTable::GetCell(int32_t row, int32_t column, const char16_t** text,
                           int32_t* length) noexcept {
  if (text == nullptr || length == nullptr) return -1;
  *text = nullptr;
  *length = 0;
  // A null cell succeeds with an empty text and a non-null pointer, so callers tell it from a
  // failure by the returned kind.
  const std::optional<Cell> cell = CellAt(row, column);
  if (!cell) return -1;
  *text = cell->text.data();
  *length = static_cast<int32_t>(cell->text.size());  // texts come in with an int32_t length
  return cell->kind;
}

int32_t DataTable::SetCell(int32_t row, int32_t column, int32_t kind, const char16_t* text,
                           int32_t length) noexcept {
  const std::optional<std::u16string_view> value = TextArgument(text, length);
  return value && SetCell(row, column, kind, *value) ? 1 : -1;
}

int32_t DataTable::GetText(const char16_t** text) noexcept {
  if (text == nullptr) return -1;
  *text = nullptr;
  if (!textCurrent_) {
    // On failure the partial text is dropped and textCurrent_ stays false, so the next call tries
    // again. After success, repeated calls return the same pointer until a rebuild is needed.
    if (!WriteJsonText(*this, text_)) {
      text_.clear();
      return -1;
    }
    textCurrent_ = true;
  }
  *text = text_.c_str();
  return 1;
}

}  // namespace RESTClient
