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
  client->LoadTransport();
  return client;
}

void CRestClient::LoadTransport() noexcept {
  // The transport module is loaded once per process; each client makes its
  // own transport object from it. The data-bound object component waits
  // for the client's first import or submission (DataBoundBridge).
  const platform::HMODULE module = LoadCheckedModule(TransportModule(), kTransportModuleName);
  const auto createHttpClient = FindEntry<CreateHttpClientFunction>(module, "CreateHttpClient");
  if (createHttpClient == nullptr) return;
  transport.reset(createHttpClient());
}

CRestClient::~CRestClient() {
  // The import interface goes before the transport, the export interface
  // after it. The members follow in reverse order of their declaration: the
  // response body (the held gzip output before its extractor, then the
  // text), the bearer token, the result strings, and last the data-bound
  // object component, which is unloaded after them.
  dataBound.ReleaseImport();
  transport.reset();
  dataBound.ReleaseExport();
}

void CRestClient::Destroy() noexcept {
  this->~CRestClient();
  ShrRelease(this);
}

void CRestClient::SetDelegate(IRestClientDelegate* newDelegate) noexcept {
  delegate = newDelegate;
}

}  // namespace RESTClient
