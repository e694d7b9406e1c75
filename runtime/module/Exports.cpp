// CreateRestClient, the module's export that makes client objects.
#include "module/CRestClient.h"
#include "restclient/Export.h"
#include "restclient/RestClientModule.h"

namespace RESTClient {

RESTCLIENT_ENTRY IRestClient* RESTCLIENT_CALL CreateRestClient() noexcept {
  return CRestClient::Create();
}

}  // namespace RESTClient
