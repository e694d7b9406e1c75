// The caps of an import (GridletStatus.h) as checks, shared by the import,
// which refuses a body beyond them, and the export, which writes only what
// an import takes back.
#pragma once

#include <algorithm>
#include <cstdint>

#include "restclient/GridletStatus.h"

namespace RESTClient::gridlet {

// The cells of a table: a cell in every column of every row, and a row
// without columns counted as one.
inline int64_t CellsOfTable(int64_t rows, int64_t columns) {
  return rows * std::max<int64_t>(columns, 1);
}

inline bool ColumnsWithinCaps(int64_t columns) {
  return columns <= kGridletMaxColumns;
}

inline bool CellsWithinCaps(int64_t cells) {
  return cells <= kGridletMaxCells;
}

// Whether `addedCells` are accounted for by `values`: the rows and member
// values of the body that adds them.
inline bool SparsenessWithinCaps(int64_t addedCells, int64_t values) {
  return addedCells <= kGridletFreeCells + kGridletCellsPerValue * values;
}

// A new table of `rows` rows, `columns` columns and `members` member
// values in all.
inline bool TableWithinCaps(int64_t rows, int64_t columns, int64_t members) {
  const int64_t cells = CellsOfTable(rows, columns);
  return ColumnsWithinCaps(columns) && CellsWithinCaps(cells) &&
         SparsenessWithinCaps(cells, rows + members);
}

}  // namespace RESTClient::gridlet
