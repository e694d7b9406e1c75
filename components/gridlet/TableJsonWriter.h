// The JSON text of a data-bound object: an array with one object per
// selected row, the selected columns as its members in column order
// (GridletExportValues.h describes the options). The object's texts are
// taken as it hands them out: number, boolean and json cells are written
// as they are, strings and names as JSON strings (JsonStringEscape.h).
//
// Shared by the component's exports and by DataTable's GetText, so that
// both give the same text.
#pragma once

#include <string>

#include "TableSelection.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

// Replaces `out` with the selection's text. False, with `out` unspecified,
// when the object refuses a read, kExportSingleObject finds other than one
// row, or memory runs out.
bool WriteTableJson(IDataBoundObject& table, const TableSelection& selection,
                    std::u16string& out) noexcept;

}  // namespace RESTClient::gridlet
