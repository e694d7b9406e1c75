// Parses a whole body into a staged table (shapes in TableSaxHandler.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "JsonBackend.h"
#include "StagedTable.h"

namespace RESTClient::gridlet {

// UTF-8 JSON, a leading byte order mark allowed. 0 with the rows in
// `table`, or a kGridlet... status with `table` unspecified. Read by the
// build's JSON library (JsonBackend.h, in pieces of `libraryPieceBytes`)
// where it answers, by the own reader otherwise.
int32_t ParseTable(const uint8_t* bytes, uint32_t length, StagedTable& table,
                   size_t libraryPieceBytes = kJsonLibraryPieceBytes) noexcept;

// The same by the own reader alone (JsonReader.h): the reference that the
// library must agree with.
int32_t ParseTableWithOwnReader(const uint8_t* bytes, uint32_t length, StagedTable& table) noexcept;

}  // namespace RESTClient::gridlet
