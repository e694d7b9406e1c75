// Retrievals of response bodies into data-bound objects. They answer -1
// until the data-bound object support is built.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::RetrievePostBytes(IDataBoundObject*, const WideString&, const uint8_t*,
                                       uint32_t, ITokenRequest*) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::RetrievePost(IDataBoundObject*, const WideString&, const WideString&,
                                  ITokenRequest*) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::RetrieveGet(IDataBoundObject*, const WideString&, ITokenRequest*) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::RetrievePost2(IDataBoundObject*, const char16_t*, const char16_t*) noexcept {
  return kStatusFailed;
}

int32_t CRestClient::RetrieveGet2(IDataBoundObject*, const char16_t*) noexcept {
  return kStatusFailed;
}

}  // namespace RESTClient
