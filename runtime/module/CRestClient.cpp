// Construction, destruction and the delegate setting of the client.
#include "module/CRestClient.h"

#include <new>

#include "module/ComponentModules.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient {

CRestClient* CRestClient::Create() noexcept {
  void* block = ShrAllocate(static_cast<uint32_t>(sizeof(CRestClient)));
  if (block == nullptr) return nullptr;
  auto* client = new (block) CRestClient();
  client->LoadComponents();
  return client;
}

void CRestClient::LoadComponents() noexcept {
  // The data-bound object component is this client's own and needs no check.
  gridletModule = platform::LoadLibraryW(kGridletModuleName);
  createGridletInterface =
      FindEntry<CreateGridletInterfaceFunction>(gridletModule, "CreateGridletInterface");

  // The transport module is loaded once per process; each client makes its
  // own transport object from it.
  const platform::HMODULE module = LoadCheckedModule(TransportModule(), kTransportModuleName);
  const auto createHttpClient = FindEntry<CreateHttpClientFunction>(module, "CreateHttpClient");
  if (createHttpClient == nullptr) return;
  transport.reset(createHttpClient());
}

CRestClient::~CRestClient() {
  if (importInterface != nullptr) {
    importInterface->Release();
    importInterface = nullptr;
  }
  transport.reset();
  if (exportInterface != nullptr) {
    exportInterface->Release();
    exportInterface = nullptr;
  }
  if (extractor != nullptr && decompressedData != nullptr) {
    extractor->FreeOutput();
    decompressedData = nullptr;
    decompressedLength = 0;
  }
  if (extractor != nullptr) {
    extractor->ReleaseExtractor();
    extractor = nullptr;
  }
  ShrRelease(responseText);
  responseText = nullptr;
  ShrRelease(bearerToken);
  bearerToken = nullptr;
  // The result strings go in reverse order of the fields, before the
  // data-bound object component is unloaded.
  WideString().swap(statusTextResult);
  WideString().swap(headerBlockResult);
  WideString().swap(headerValueResult);
  if (gridletModule != nullptr) {
    platform::FreeLibrary(gridletModule);
    gridletModule = nullptr;
    createGridletInterface = nullptr;
  }
}

void CRestClient::Destroy() noexcept {
  this->~CRestClient();
  ShrRelease(this);
}

void CRestClient::SetDelegate(IRestClientDelegate* newDelegate) noexcept {
  delegate = newDelegate;
}

}  // namespace RESTClient
