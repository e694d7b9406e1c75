// Parses a whole body into a staged table (shapes in TableSaxHandler.h).
#pragma once

#include <cstdint>

#include "StagedTable.h"

namespace RESTClient::gridlet {

// UTF-8 JSON, a leading byte order mark allowed. 0 with the rows in
// `table`, or a kGridlet... status with `table` unspecified.
int32_t ParseTable(const uint8_t* bytes, uint32_t length, StagedTable& table) noexcept;

}  // namespace RESTClient::gridlet
