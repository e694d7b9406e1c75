// Access tokens obtained for the host. Answers -1 until the OAuth support is
// built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::RequestAccessToken(ITokenRequest*, const char16_t**) noexcept {
  return kStatusFailed;
}

}  // namespace RESTClient
