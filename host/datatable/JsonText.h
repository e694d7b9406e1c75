// DataTable's JSON text (GetText): an array with one object per row, the
// columns as its members in column order, compact. It is the text of the
// data-bound object component's export of all rows and columns, but written
// here on purpose rather than shared with the component: DataTable is host
// code, the reference of what a host writes against the SDK alone, and a
// host links nothing of a component. What the two must agree on are SDK
// values (the deepest json cell, the import's caps: restclient/GridletStatus.h)
// and the text itself, which the tests check (the export of all against
// GetText, and every imported table's text in the round-trip fuzz target).
#pragma once

#include <string>

namespace RESTClient {

class DataTable;

// Replaces `out` with the table's text. False, with `out` unspecified, when
// a name or a string holds an unpaired surrogate (it has no JSON form), the
// table is beyond what an import takes back (more than kGridletMaxColumns
// columns or kGridletMaxCells cells in its rows), or memory runs out. Cells
// are written as they are: DataTable checked each when it was set.
bool WriteJsonText(const DataTable& table, std::u16string& out) noexcept;

}  // namespace RESTClient
