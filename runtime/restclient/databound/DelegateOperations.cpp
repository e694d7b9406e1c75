// The client's own delegate operations, on its data-bound object interfaces.
// They answer -1 (imports) and null (exports) until the data-bound object
// support is built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::ImportData(IDataBoundObject*, const uint8_t*, uint32_t) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::ImportData2(IDataBoundObject*, const uint8_t*, uint32_t) noexcept {
  return kStatusFailed;
}

const char16_t* CRestClient::ExportObjectText(IDataBoundObject*) noexcept {
  return nullptr;
}

const char16_t* CRestClient::ExportDataA(IDataBoundObject*, int32_t, int32_t, int32_t, int32_t,
                                         int32_t) noexcept {
  return nullptr;
}

const char16_t* CRestClient::ExportDataB(IDataBoundObject*, int32_t, int32_t) noexcept {
  return nullptr;
}

const char16_t* CRestClient::ExportDataC(IDataBoundObject*, int32_t, int32_t, int32_t) noexcept {
  return nullptr;
}

const char16_t* CRestClient::ExportDataD(IDataBoundObject*, int32_t, int32_t, int32_t, int32_t,
                                         int32_t, int32_t) noexcept {
  return nullptr;
}

}  // namespace RESTClient
