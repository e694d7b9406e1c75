// Which texts a cell of each kind may hold, so that a DataTable's JSON text
// is always valid JSON whatever a host writes into it, and one that the
// data-bound object component imports again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "restclient/GridletStatus.h"

namespace RESTClient {

// The deepest json cell, as deep as an import makes one and the table's
// text carries back.
inline constexpr size_t kJsonCellMaxDepth = kGridletMaxCellDepth;

// A JSON number (RFC 8259): -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::u16string_view text) noexcept;

// One JSON array or object of any depth, white space around it allowed.
// Strings in it must be valid UTF-16 (surrogates in pairs, also where
// escaped as \u).
bool IsJsonContainer(std::u16string_view text) noexcept;

// Whether `text` fits a cell of kind `kind` (kCell...): a null cell ignores
// its text, a string takes any, a boolean "true" or "false", a json cell
// a JSON array or object nested at most kJsonCellMaxDepth levels.
bool FitsCellKind(int32_t kind, std::u16string_view text) noexcept;

}  // namespace RESTClient
