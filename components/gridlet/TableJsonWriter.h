// The JSON text of a data-bound object: an array with one object per
// selected row, the selected columns as its members in column order
// (GridletExportValues.h describes the options). The object's texts are
// taken as it hands them out: number, boolean and json cells are written
// as they are, strings and names as JSON strings (JsonStringEscape.h).
//
// Only what an import takes back is written: a number cell must be a JSON
// number, a boolean "true" or "false", a json cell a JSON array or object
// nested at most kGridletMaxCellDepth levels, a string or a name
// valid UTF-16 (no unpaired surrogate), and the table the text makes must
// stay within the import's caps (ImportCaps.h). Anything else and the
// selection has no text.
//
// Shared by the component's exports and by DataTable's GetText, so that
// both give the same text.
#pragma once

#include <string>

#include "TableSelection.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

// Replaces `out` with the selection's text. False, with `out` unspecified,
// when the object refuses a read, a cell or a name cannot be written (see
// above), kExportSingleObject finds other than one row, or memory runs
// out.
bool WriteTableJson(IDataBoundObject& table, const TableSelection& selection,
                    std::u16string& out) noexcept;

}  // namespace RESTClient::gridlet
