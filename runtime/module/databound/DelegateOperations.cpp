// The client's own delegate operations: imports through a new import
// interface of the data-bound object component, exports through the export
// interface that the running submission made.
#include "module/CRestClient.h"
#include "restclient/IDataBoundObject.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::ImportData(IDataBoundObject* object, const uint8_t* bytes,
                                uint32_t length) noexcept {
  return dataBound.Import(object, bytes, length, false);
}

int32_t CRestClient::ImportData2(IDataBoundObject* object, const uint8_t* bytes,
                                 uint32_t length) noexcept {
  return dataBound.Import(object, bytes, length, true);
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
  IGridletExport* running = dataBound.RunningExport();
  if (running == nullptr) return nullptr;
  return running->ExportA(value1, value2, value3, value4, value5);
}

const char16_t* CRestClient::ExportDataB(IDataBoundObject*, int32_t value1,
                                         int32_t value2) noexcept {
  IGridletExport* running = dataBound.RunningExport();
  if (running == nullptr) return nullptr;
  return running->ExportB(value1, value2);
}

const char16_t* CRestClient::ExportDataC(IDataBoundObject*, int32_t value1, int32_t value2,
                                         int32_t value3) noexcept {
  IGridletExport* running = dataBound.RunningExport();
  if (running == nullptr) return nullptr;
  return running->ExportC(value1, value2, value3);
}

const char16_t* CRestClient::ExportDataD(IDataBoundObject*, int32_t value1, int32_t value2,
                                         int32_t value3, int32_t value4, int32_t value5,
                                         int32_t value6) noexcept {
  IGridletExport* running = dataBound.RunningExport();
  if (running == nullptr) return nullptr;
  return running->ExportD(value1, value2, value3, value4, value5, value6);
}

}  // namespace RESTClient
