// The body of the last response as bytes or text. These answer -1 until the
// body conversions are built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::GetResponseBody(const uint8_t**, uint32_t*) noexcept { return kStatusFailed; }

int32_t CRestClient::GetResponseTextAs(const char16_t**, int32_t) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::GetResponseText(const char16_t**) noexcept { return kStatusFailed; }

}  // namespace RESTClient
