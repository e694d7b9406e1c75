// Results of the data-bound object component's imports (tqgridlet190).
// Import and Import2 answer the number of rows they imported (0 or more)
// or one of these values. They are negative and lie apart from the
// module's own codes (-1 to -15), the transport's (-100 and below) and the
// compression component's (-200 and below), so a host can tell where a
// failure came from. Never renumber a value.
//
// A failed import leaves the data-bound object exactly as it was: the body
// is parsed completely before the object is touched, and the object's
// load is rolled back when writing to it fails.
#pragma once

#include <cstdint>

namespace RESTClient {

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
// Arrays and objects nest deeper than kGridletMaxDepth.
inline constexpr int32_t kGridletTooDeep = -305;
// More rows or columns than an index can number (2^31 - 2), or a text
// longer than 2^31 - 1 UTF-16 code units.
inline constexpr int32_t kGridletTooLarge = -306;
// The component ran out of memory.
inline constexpr int32_t kGridletOutOfMemory = -307;
// The data-bound object refused an operation of the import (it cannot
// start a load, add a row or column, or take a cell; its own limits or
// memory).
inline constexpr int32_t kGridletObjectRefused = -308;

// The deepest nesting an import accepts; the body's outermost array or
// object is level 1.
inline constexpr int32_t kGridletMaxDepth = 512;

// A short English text for a result of an import (for messages); null for
// a value that is neither a row count nor one of the above.
inline const char* GridletStatusText(int32_t status) {
  if (status >= 0) return "rows imported";
  switch (status) {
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
    default:
      return nullptr;
  }
}

}  // namespace RESTClient
