// Checks of JSON text held as UTF-16 (cells of a data-bound object), so
// that what an export writes is always what an import takes back, and a
// DataTable holds only valid JSON in its number and json cells. One walk
// of the text, with a stack of its own instead of recursion, so no nesting
// can overflow the call stack.
#pragma once

#include <cstddef>
#include <string_view>

namespace RESTClient::gridlet {

// A JSON number (RFC 8259): -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::u16string_view text) noexcept;

// One JSON array or object, white space around it allowed, nested at most
// `maxDepth` levels (the array or object itself is level 1). Strings in it
// must be valid UTF-16 (surrogates in pairs, also where escaped as \u).
bool IsJsonContainer(std::u16string_view text, size_t maxDepth) noexcept;

}  // namespace RESTClient::gridlet
