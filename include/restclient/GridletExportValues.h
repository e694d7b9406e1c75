// The export values of the data-bound object component (tqgridlet190), as
// the host gives them to the submissions and the export interface's
// operations receive them:
//
//   ExportB(firstRow, lastRow)
//   ExportC(firstRow, lastRow, options)
//   ExportA(firstRow, lastRow, options, firstColumn, lastColumn)
//   ExportD(firstRow, lastRow, options, firstColumn, lastColumn, rowState)
//
// Rows and columns are numbered from 0 and both bounds are included;
// kExportToEnd as the last one means "to the last row (column)". The first
// may also be the count itself when the last is kExportToEnd, which selects
// nothing (so ExportB(0, -1) of an empty table is "[]"). Anything else out
// of range, an unknown option bit or row state gives no text (null).
// Omitted values are 0 (options, firstColumn, rowState) and kExportToEnd
// (lastColumn).
//
// The text is a JSON array with one object per selected row, the selected
// columns as members in column order.
#pragma once

#include <cstdint>

namespace RESTClient {

inline constexpr int32_t kExportToEnd = -1;

// Option bits.
// Members whose cell is null are left out (by default they are written as null).
inline constexpr int32_t kExportOmitNulls = 1;
// Indented with two spaces, one member per line, "\n" line ends; nested
// values (json cells) stay as their compact text.
inline constexpr int32_t kExportPretty = 2;
// The one selected row as a JSON object instead of an array of one; no
// text unless exactly one row is selected.
inline constexpr int32_t kExportSingleObject = 4;
inline constexpr int32_t kExportKnownOptions =
    kExportOmitNulls | kExportPretty | kExportSingleObject;

// Row states: which rows of the range are exported.
inline constexpr int32_t kExportAllRows = 0;
// Rows changed or added since the last import (or AcceptChanges).
inline constexpr int32_t kExportChangedRows = 1;
inline constexpr int32_t kExportModifiedRows = 2;  // changed, not added
inline constexpr int32_t kExportAddedRows = 3;

}  // namespace RESTClient
