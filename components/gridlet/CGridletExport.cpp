/*
 * Builds JSON text from a chosen range of rows and columns and keeps it in the object, so the
 * caller gets a plain pointer. The shorter exports only fill in defaults and end in ExportD, which
 * selects, writes and stores.
 */
#include "CGridletExport.h"

#include <new>
#include <optional>

#include "GridletGuard.h"
#include "TableJsonWriter.h"
#include "TableSelection.h"
#include "restclient/GridletExportValues.h"

namespace RESTClient {

CGridletExport* CGridletExport::Create(IDataBoundObject* object) noexcept {
  return new (std::nothrow) CGridletExport(object);
}

void CGridletExport::Release() noexcept {
  delete this;
}

const char16_t* CGridletExport::ExportD(int32_t firstRow, int32_t lastRow, int32_t options,
                                        int32_t firstColumn, int32_t lastColumn,
                                        int32_t rowState) noexcept {
  if (object_ == nullptr) return nullptr;
  const std::optional<gridlet::TableSelection> selection = gridlet::SelectForExport(
      *object_, firstRow, lastRow, options, firstColumn, lastColumn, rowState);
  if (!selection) return nullptr;
  return gridlet::GuardedOr(static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    std::u16string text;
    // A text left half written is a local and is dropped here; only complete texts are stored.
    if (!gridlet::WriteTableJson(*object_, *selection, text)) return nullptr;
    texts_.push_back(std::move(text));
    // The pointer is taken from the stored string, not from `text`: a short string keeps its
    // characters inside itself, so a pointer taken before the move could dangle.
    return texts_.back().c_str();
  });
}

const char16_t* CGridletExport::ExportC(int32_t firstRow, int32_t lastRow,
                                        int32_t options) noexcept {
  return ExportD(firstRow, lastRow, options, 0, kExportToEnd, kExportAllRows);
}

const char16_t* CGridletExport::ExportA(int32_t firstRow, int32_t lastRow, int32_t options,
                                        int32_t firstColumn, int32_t lastColumn) noexcept {
  return ExportD(firstRow, lastRow, options, firstColumn, lastColumn, kExportAllRows);
}

const char16_t* CGridletExport::ExportB(int32_t firstRow, int32_t lastRow) noexcept {
  // ExportB(2, 5) becomes ExportD(2, 5, 0, 0, kExportToEnd, kExportAllRows).
  return ExportD(firstRow, lastRow, 0, 0, kExportToEnd, kExportAllRows);
}

}  // namespace RESTClient
