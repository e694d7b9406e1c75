// The part of a data-bound object that an export writes: a range of rows,
// a range of columns, the option bits and the row-state filter, checked
// against the object's size (GridletExportValues.h describes the values).
#pragma once

#include <cstdint>
#include <optional>

#include "restclient/GridletExportValues.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

struct TableSelection {
  int32_t firstRow = 0;
  int32_t endRow = 0;  // one past the last
  int32_t firstColumn = 0;
  int32_t endColumn = 0;  // one past the last
  int32_t options = 0;
  int32_t rowState = kExportAllRows;
};

// The selection that the export values name, or nothing when a value is
// out of range or unknown.
std::optional<TableSelection> SelectForExport(IDataBoundObject& table, int32_t firstRow,
                                              int32_t lastRow, int32_t options, int32_t firstColumn,
                                              int32_t lastColumn, int32_t rowState) noexcept;

// Every row and column, no options.
std::optional<TableSelection> SelectWholeTable(IDataBoundObject& table) noexcept;

}  // namespace RESTClient::gridlet
