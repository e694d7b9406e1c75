// The client's way to the data-bound object component: the component
// module (this client's own, loaded at its first import or submission and
// freed when it ends), its factory, the import interface of the last import
// (held until the next import or the client's end) and the export interface
// of the running submission.
#pragma once

#include <cstdint>

#include "module/components/ComponentHandles.h"
#include "platform/Loader.h"

namespace RESTClient {

class IDataBoundObject;

class DataBoundBridge {
 public:
  DataBoundBridge() noexcept = default;
  DataBoundBridge(const DataBoundBridge&) = delete;
  DataBoundBridge& operator=(const DataBoundBridge&) = delete;
  ~DataBoundBridge();

  // A new import interface for `object` (replacing the held one), then
  // Import, or Import2 when `second`; -1 without interface.
  int32_t Import(IDataBoundObject* object, const uint8_t* bytes, uint32_t length,
                 bool second) noexcept;
  void ReleaseImport() noexcept { import_.reset(); }

  // Makes the export interface of a submission for `object`; null when
  // none can be made.
  IGridletExport* BeginExport(IDataBoundObject* object) noexcept;
  // The export interface of the running submission, or null.
  IGridletExport* RunningExport() const noexcept { return export_.get(); }
  void ReleaseExport() noexcept { export_.reset(); }

 private:
  // Makes an interface of `mode` for `object`; null without factory.
  void* MakeInterface(IDataBoundObject* object, int32_t mode) noexcept;
  // Loads the component module and finds its factory, once per client: a
  // component that is missing or lacks its factory stays so for this client.
  void LoadOnce() noexcept;

  bool loadTried_ = false;
  platform::HMODULE module_ = nullptr;
  CreateGridletInterfaceFunction createInterface_ = nullptr;
  GridletImportHandle import_;
  GridletExportHandle export_;
};

}  // namespace RESTClient
