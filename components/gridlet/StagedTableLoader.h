// Writes a staged table into a data-bound object inside one load, so that
// the object either takes all of it or stays exactly as it was.
#pragma once

#include <cstdint>

#include "StagedTable.h"
#include "restclient/IDataBoundObject.h"

namespace RESTClient::gridlet {

// kLoadReplace: the staged columns and rows become the object's.
// kLoadAppend: the rows are added after the object's; staged columns that
// the object has already are matched by name, the others are added (the
// existing rows get null there). The table that would result is checked
// against the import's caps (ImportCaps.h) before the object is touched.
// kGridletImported, or kGridletBeyondCaps, kGridletObjectRefused,
// kGridletTooLarge or kGridletOutOfMemory.
int32_t LoadStagedTable(const StagedTable& table, IDataBoundObject& object, int32_t mode) noexcept;

}  // namespace RESTClient::gridlet
