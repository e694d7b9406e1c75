// One HTTP exchange with the response decoded into responseText. These
// answer -1 until the body conversions are built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::SendPostRequest(const char16_t*, const char16_t*, const char16_t**) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::SendRequestWithBody(const char16_t*, const char16_t*, const char16_t*,
                                         const char16_t**) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::SendRequestWithoutBody(const char16_t*, const char16_t*,
                                            const char16_t**) noexcept {
  return kStatusFailed;
}

}  // namespace RESTClient
