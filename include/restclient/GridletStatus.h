// Results of the data-bound object component's imports (tqgridlet190).
// Import and Import2 answer kGridletImported (1) when they have imported
// the body (the object tells how many rows it holds), or one of the
// failures below. The failures are negative and lie apart from the
// module's own codes (-1 to -17), the transport's (-100 and below) and the
// compression component's (-200 and below), so a host can tell where a
// failure came from. Never renumber a value.
//
// A failed import leaves the data-bound object exactly as it was: the body
// is parsed completely before the object is touched, and the object's
// load is rolled back when writing to it fails.
#pragma once

#include <cstdint>

namespace RESTClient {

// The body was imported.
inline constexpr int32_t kGridletImported = 1;

// Anything not listed below (should not happen).
inline constexpr int32_t kGridletFailed = -300;
// The interface was made for a null data-bound object.
inline constexpr int32_t kGridletNullObject = -301;
// A null body pointer with a length above 0.
inline constexpr int32_t kGridletInvalidArgument = -302;
// The body is no JSON text: empty, truncated, a syntax error, bytes after
// the value, or invalid UTF-8. Also a number beyond the range of a double
// (1e400), which the JSON parser refuses.
inline constexpr int32_t kGridletInvalidJson = -303;
// The body is JSON but no table: a number, string, boolean or null at the
// top, or an array with an element that is not an object.
inline constexpr int32_t kGridletNotATable = -304;
// Arrays and objects nest deeper than kGridletMaxDepth, or a value in a
// row deeper than kGridletMaxCellDepth.
inline constexpr int32_t kGridletTooDeep = -305;
// A text longer than 2^31 - 1 UTF-16 code units, or more members than the
// staging can number (2^32 - 1, a key given twice counted each time).
inline constexpr int32_t kGridletTooLarge = -306;
// The component ran out of memory.
inline constexpr int32_t kGridletOutOfMemory = -307;
// The data-bound object refused an operation of the import (it cannot
// start a load, add a row or column, or take a cell; its own limits or
// memory).
inline constexpr int32_t kGridletObjectRefused = -308;
// The body would make a table beyond the import's caps (below): more
// columns than kGridletMaxColumns, more cells than kGridletMaxCells, or
// more cells than its values can account for (sparse rows).
inline constexpr int32_t kGridletBeyondCaps = -309;

// The deepest nesting an import accepts; the body's outermost array or
// object is level 1.
inline constexpr int32_t kGridletMaxDepth = 512;
// The deepest value in a row (a json cell; the value itself is level 1):
// what an array of rows can carry within kGridletMaxDepth, whatever the
// shape of the body it came in, so that every table exports again.
inline constexpr int32_t kGridletMaxCellDepth = kGridletMaxDepth - 2;

// The caps of an import, checked before the object is touched, so that a
// small body cannot make a table that fills memory. A table
// of r rows and c columns counts r * c cells, and r when it has no
// columns: every row of a data-bound object holds a cell in every column.
// - At most this many columns: distinct keys in a body, and columns of
//   the table after an Import2 that adds columns.
inline constexpr int32_t kGridletMaxColumns = 4096;
// - At most this many cells in the table after the import.
inline constexpr int64_t kGridletMaxCells = int64_t{1} << 24;
// - The cells an import adds, beyond kGridletFreeCells, at most
//   kGridletCellsPerValue for each row and each member value of the body
//   (duplicates of a key counted once). A body of rows that each bring a
//   key of their own asks for rows * keys cells from a few bytes per row.
inline constexpr int64_t kGridletFreeCells = int64_t{1} << 20;
inline constexpr int64_t kGridletCellsPerValue = 16;

// A short English text for a result of an import (for messages); null for
// a value that is none of the above.
inline const char* GridletStatusText(int32_t status) {
  switch (status) {
    case kGridletImported:
      return "imported";
    case kGridletFailed:
      return "import failed";
    case kGridletNullObject:
      return "no data-bound object";
    case kGridletInvalidArgument:
      return "invalid argument";
    case kGridletInvalidJson:
      return "the body is not valid JSON";
    case kGridletNotATable:
      return "the JSON body is not a table (an array of objects, or an object)";
    case kGridletTooDeep:
      return "the JSON body nests too deeply";
    case kGridletTooLarge:
      return "the JSON body is too large for a table";
    case kGridletOutOfMemory:
      return "out of memory";
    case kGridletObjectRefused:
      return "the data-bound object refused the import";
    case kGridletBeyondCaps:
      return "the JSON body makes a table beyond the import's caps (4,096 columns, 16,777,216 "
             "cells, 16 cells for each value of the body beyond the first 1,048,576)";
    default:
      return nullptr;
  }
}

}  // namespace RESTClient
