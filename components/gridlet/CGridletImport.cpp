/*
 * Fills a data-bound object from a response body in two stages: the body is parsed into a staged
 * table, which is then loaded into the object. Import and Import2 share this path and differ only
 * in the load mode.
 */
#include "CGridletImport.h"

#include <new>

#include "GridletGuard.h"
#include "StagedTable.h"
#include "StagedTableLoader.h"
#include "TableParser.h"
#include "restclient/GridletStatus.h"

namespace RESTClient {

CGridletImport* CGridletImport::Create(IDataBoundObject* object) noexcept {
  return new (std::nothrow) CGridletImport(object);
}

void CGridletImport::Release() noexcept {
  delete this;
}

int32_t CGridletImport::Import(const uint8_t* bytes, uint32_t length) noexcept {
  return ImportBody(bytes, length, kLoadReplace);
}

int32_t CGridletImport::Import2(const uint8_t* bytes, uint32_t length) noexcept {
  return ImportBody(bytes, length, kLoadAppend);
}

int32_t CGridletImport::ImportBody(const uint8_t* bytes, uint32_t length, int32_t mode) noexcept {
  if (object_ == nullptr) return kGridletNullObject;
  // Null with length 0 passes and is left to the parser.
  if (bytes == nullptr && length > 0) return kGridletInvalidArgument;
  return gridlet::Guarded([&]() -> int32_t {
    // The whole body is parsed before the object is touched.
    gridlet::StagedTable staged;
    const int32_t parsed = gridlet::ParseTable(bytes, length, staged);
    // Any nonzero parse result ends the import and becomes its answer; the staged table is
    // discarded.
    if (parsed != 0) return parsed;
    return gridlet::LoadStagedTable(staged, *object_, mode);
  });
}

}  // namespace RESTClient
