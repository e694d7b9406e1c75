// The entry point of tqgridlet190.
#include "CGridletExport.h"
#include "CGridletImport.h"
#include "restclient/Export.h"

// Makes the import or export object that `mode` selects; another mode, or a lack of memory, gives
// null.
RESTCLIENT_ENTRY void* RESTCLIENT_CALL CreateGridletInterface(RESTClient::IDataBoundObject* object,
                                                              int32_t mode) noexcept {
  switch (mode) {
    case RESTClient::kGridletModeImport:
      // Cast to the interface first: a void* must be turned back into the type it came from.
      return static_cast<RESTClient::IGridletImport*>(RESTClient::CGridletImport::Create(object));
    case RESTClient::kGridletModeExport:
      return static_cast<RESTClient::IGridletExport*>(RESTClient::CGridletExport::Create(object));
    default:
      return nullptr;
  }
}
