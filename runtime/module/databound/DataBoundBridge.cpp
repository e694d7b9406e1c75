#include "module/databound/DataBoundBridge.h"

#include "module/ComponentModules.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

DataBoundBridge::~DataBoundBridge() {
  // The interfaces go before the component that made them.
  export_.reset();
  import_.reset();
  if (module_ != nullptr) platform::FreeLibrary(module_);
}

void DataBoundBridge::LoadOnce() noexcept {
  if (loadTried_) return;
  loadTried_ = true;
  // The data-bound object component is this client's own and needs no check.
  module_ = platform::LoadLibraryW(kGridletModuleName);
  createInterface_ = FindEntry<CreateGridletInterfaceFunction>(module_, "CreateGridletInterface");
}

void* DataBoundBridge::MakeInterface(IDataBoundObject* object, int32_t mode) noexcept {
  // A client that never imports nor submits (a plain send) never maps it.
  LoadOnce();
  return createInterface_ != nullptr ? createInterface_(object, mode) : nullptr;
}

int32_t DataBoundBridge::Import(IDataBoundObject* object, const uint8_t* bytes, uint32_t length,
                                bool second) noexcept {
  // The held interface goes before a new one is made.
  import_.reset();
  import_.reset(static_cast<IGridletImport*>(MakeInterface(object, kGridletModeImport)));
  if (!import_) return kStatusFailed;
  // The interface stays until the next import or the client's end.
  return second ? import_->Import2(bytes, length) : import_->Import(bytes, length);
}

IGridletExport* DataBoundBridge::BeginExport(IDataBoundObject* object) noexcept {
  export_.reset();  // before a new one is made
  export_.reset(static_cast<IGridletExport*>(MakeInterface(object, kGridletModeExport)));
  return export_.get();
}

}  // namespace RESTClient
