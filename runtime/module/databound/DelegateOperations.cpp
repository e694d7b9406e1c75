// The client's own delegate operations: imports through a new import
// interface of the data-bound object component, exports through the export
// interface that the running submission made.
#include "module/CRestClient.h"
#include "restclient/IDataBoundObject.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::ImportThroughInterface(IDataBoundObject* object, const uint8_t* bytes,
                                            uint32_t length, bool second) noexcept {
  if (importInterface != nullptr) {
    importInterface->Release();
    importInterface = nullptr;
  }
  if (createGridletInterface != nullptr) {
    importInterface =
        static_cast<IGridletImport*>(createGridletInterface(object, kGridletModeImport));
  }
  if (importInterface == nullptr) return kStatusFailed;
  // The interface stays until the next import or the client's end.
  return second ? importInterface->Import2(bytes, length) : importInterface->Import(bytes, length);
}

int32_t CRestClient::ImportData(IDataBoundObject* object, const uint8_t* bytes,
                                uint32_t length) noexcept {
  return ImportThroughInterface(object, bytes, length, false);
}

int32_t CRestClient::ImportData2(IDataBoundObject* object, const uint8_t* bytes,
                                 uint32_t length) noexcept {
  return ImportThroughInterface(object, bytes, length, true);
}

const char16_t* CRestClient::ExportObjectText(IDataBoundObject* object) noexcept {
  if (object == nullptr) return nullptr;
  const char16_t* text = nullptr;
  object->GetText(&text);
  return text;
}

// The object argument is not passed on: the export interface was made for
// the object of the submission that is running.
const char16_t* CRestClient::ExportDataA(IDataBoundObject*, int32_t value1, int32_t value2,
                                         int32_t value3, int32_t value4, int32_t value5) noexcept {
  if (exportInterface == nullptr) return nullptr;
  return exportInterface->ExportA(value1, value2, value3, value4, value5);
}

const char16_t* CRestClient::ExportDataB(IDataBoundObject*, int32_t value1,
                                         int32_t value2) noexcept {
  if (exportInterface == nullptr) return nullptr;
  return exportInterface->ExportB(value1, value2);
}

const char16_t* CRestClient::ExportDataC(IDataBoundObject*, int32_t value1, int32_t value2,
                                         int32_t value3) noexcept {
  if (exportInterface == nullptr) return nullptr;
  return exportInterface->ExportC(value1, value2, value3);
}

const char16_t* CRestClient::ExportDataD(IDataBoundObject*, int32_t value1, int32_t value2,
                                         int32_t value3, int32_t value4, int32_t value5,
                                         int32_t value6) noexcept {
  if (exportInterface == nullptr) return nullptr;
  return exportInterface->ExportD(value1, value2, value3, value4, value5, value6);
}

}  // namespace RESTClient
