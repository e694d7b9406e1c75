// The host's data-bound object: a table of named, typed columns and rows
// that the data-bound object component (tqgridlet190) fills from response
// bodies and turns into request bodies. The module itself calls only
// GetText (slot 28); the component reads and writes the table through the
// other operations. DataTable (host/datatable/) is the reference
// implementation.
//
// The table
// - A cell has a kind (kCell...) and a text:
//     null     the empty text
//     string   any UTF-16 text; NUL units are ordinary characters
//     number   a JSON number exactly as written ("1.0" stays "1.0", and
//              "12345678901234567890" keeps all its digits)
//     boolean  "true" or "false"
//     json     a JSON array or object as text (the component writes it
//              compact), for values nested inside a row
// - A column has a name, unique in the table (any UTF-16 text, the empty
//   one included), and a type (kColumn...): the kind of its non-null cells.
//   A new column has the type it was added with. Writing a non-null cell
//   sets an untyped column to that kind; writing a kind other than the
//   column's type makes the column mixed, and a mixed column stays mixed.
//   The type never refuses a write: it describes the values, each cell
//   keeps its own kind.
// - A row has a state (kRow...): added when AddRow made it, modified once a
//   cell of an unchanged row is written; AcceptChanges makes all rows
//   unchanged, a finished load the rows it added.
//
// Calling conventions
// - Rows and columns are numbered from 0. Counts and indices are at most
//   2^31 - 2.
// - Texts cross as UTF-16 with an explicit length in code units, because a
//   cell or a name may hold NUL units (a JSON "\u0000"). A text handed out
//   is also followed by a NUL unit, but only its length tells where it ends.
// - A text handed out stays valid until the object next changes (any
//   operation that adds, writes, resets, loads or changes a state); reading
//   never invalidates one.
// - Operations that answer an int32_t answer -1 when they refuse (index out
//   of range, argument not allowed, no memory) and then change nothing.
//
// Loads
// A load (BeginLoad ... EndLoad) lets a writer fill the table and either
// keep the result or put the table back exactly as it was, so that a
// failed import never leaves a half-written table. In a load only the rows
// that the load added may be written; the rows that existed before, their
// states, Reset, AcceptChanges and a second BeginLoad are refused.
//
// ABI: slot numbers are fixed; never reorder. Reserved slots answer -1.
#pragma once

#include <cstdint>

namespace RESTClient {

// Kinds of cells (GetCell, SetCell).
inline constexpr int32_t kCellNull = 0;
inline constexpr int32_t kCellString = 1;
inline constexpr int32_t kCellNumber = 2;
inline constexpr int32_t kCellBoolean = 3;
inline constexpr int32_t kCellJson = 4;

// Types of columns (AddColumn, GetColumnType): no non-null value yet, one
// of the cell kinds, or more than one kind.
inline constexpr int32_t kColumnUntyped = 0;
inline constexpr int32_t kColumnString = kCellString;
inline constexpr int32_t kColumnNumber = kCellNumber;
inline constexpr int32_t kColumnBoolean = kCellBoolean;
inline constexpr int32_t kColumnJson = kCellJson;
inline constexpr int32_t kColumnMixed = 5;

// States of rows (GetRowState, SetRowState).
inline constexpr int32_t kRowUnchanged = 0;
inline constexpr int32_t kRowModified = 1;
inline constexpr int32_t kRowAdded = 2;

// Modes of BeginLoad.
inline constexpr int32_t kLoadReplace = 0;  // the load's rows and columns replace the table's
inline constexpr int32_t kLoadAppend = 1;   // they are added after the existing ones

class IDataBoundObject {
 public:
  // Removes every column and row. 1, or -1 during a load.
  /* 0 */ virtual int32_t Reset() noexcept = 0;
  // The number of columns.
  /* 1 */ virtual int32_t GetColumnCount() noexcept = 0;
  // The number of rows.
  /* 2 */ virtual int32_t GetRowCount() noexcept = 0;
  // Adds a column after the last one; every existing row gets a null cell
  // in it. The new column's index, or -1 when the name is taken, `type` is
  // no kColumn... value, `nameLength` is negative or `name` null with a
  // length above 0.
  /* 3 */ virtual int32_t AddColumn(const char16_t* name, int32_t nameLength,
                                    int32_t type) noexcept = 0;
  // The index of the column of that name, or -1.
  /* 4 */ virtual int32_t FindColumn(const char16_t* name, int32_t nameLength) noexcept = 0;
  // The column's name in `*name` and `*nameLength`: 1, or -1 with null and
  // 0 when there is no such column.
  /* 5 */ virtual int32_t GetColumnName(int32_t column, const char16_t** name,
                                        int32_t* nameLength) noexcept = 0;
  // The column's type (kColumn...), or -1.
  /* 6 */ virtual int32_t GetColumnType(int32_t column) noexcept = 0;
  // Adds a row of null cells after the last one, in state kRowAdded. Its
  // index, or -1.
  /* 7 */ virtual int32_t AddRow() noexcept = 0;
  // The row's state (kRow...), or -1.
  /* 8 */ virtual int32_t GetRowState(int32_t row) noexcept = 0;
  // Sets the row's state to a kRow... value: 1, or -1.
  /* 9 */ virtual int32_t SetRowState(int32_t row, int32_t state) noexcept = 0;
  // Makes every row unchanged: 1, or -1 during a load.
  /* 10 */ virtual int32_t AcceptChanges() noexcept = 0;
  // The cell's kind (kCell...), its text in `*text` and `*length`; -1 with
  // null and 0 when there is no such cell.
  /* 11 */ virtual int32_t GetCell(int32_t row, int32_t column, const char16_t** text,
                                   int32_t* length) noexcept = 0;
  // Writes a cell: 1, or -1 when the text does not fit the kind (a number
  // that is no JSON number, a boolean other than "true" or "false", json
  // text that is no JSON array or object). A null cell ignores the text.
  // Marks an unchanged row modified and updates the column's type.
  /* 12 */ virtual int32_t SetCell(int32_t row, int32_t column, int32_t kind, const char16_t* text,
                                   int32_t length) noexcept = 0;
  // Starts a load in a kLoad... mode: 1, or -1 when a load is open already.
  /* 13 */ virtual int32_t BeginLoad(int32_t mode) noexcept = 0;
  // Ends the open load. With `commit` 1 the table keeps what the load made
  // and the rows the load added become unchanged (in a kLoadAppend load
  // the rows that were there keep their states); with 0 the table is put
  // back exactly as it was at BeginLoad. 1, or -1 when no load is open or
  // `commit` is neither 0 nor 1.
  /* 14 */ virtual int32_t EndLoad(int32_t commit) noexcept = 0;
  /* 15 */ virtual int32_t Reserved15() noexcept = 0;
  /* 16 */ virtual int32_t Reserved16() noexcept = 0;
  /* 17 */ virtual int32_t Reserved17() noexcept = 0;
  /* 18 */ virtual int32_t Reserved18() noexcept = 0;
  /* 19 */ virtual int32_t Reserved19() noexcept = 0;
  /* 20 */ virtual int32_t Reserved20() noexcept = 0;
  /* 21 */ virtual int32_t Reserved21() noexcept = 0;
  /* 22 */ virtual int32_t Reserved22() noexcept = 0;
  /* 23 */ virtual int32_t Reserved23() noexcept = 0;
  /* 24 */ virtual int32_t Reserved24() noexcept = 0;
  /* 25 */ virtual int32_t Reserved25() noexcept = 0;
  /* 26 */ virtual int32_t Reserved26() noexcept = 0;
  /* 27 */ virtual int32_t Reserved27() noexcept = 0;
  // The object's whole text (NUL-terminated UTF-16) in `*text`: 1, or -1
  // with null. DataTable gives the table as a JSON array of objects, the
  // same text as the component's export of all rows and columns (NUL units
  // of cells appear escaped, so the text holds no NUL before its end). The
  // text stays the object's until its next change.
  /* 28 */ virtual int32_t GetText(const char16_t** text) noexcept = 0;

 protected:
  ~IDataBoundObject() = default;
};

}  // namespace RESTClient
