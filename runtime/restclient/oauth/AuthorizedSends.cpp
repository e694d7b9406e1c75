// Sends that may carry an access token obtained for a token request. Without
// a token request they are plain sends with the request headers as they
// stand. Tokens for a token request need the OAuth support, which is not
// built yet: such a send fails with -5 and sends nothing.
#include "restclient/CRestClient.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t CRestClient::AuthorizedSendBytes(const char16_t* method, const char16_t* url,
                                         const uint8_t* bytes, uint32_t count,
                                         ITokenRequest* request) noexcept {
  if (transportAvailable == 0) return kStatusFailed;
  if (request != nullptr) return kStatusNoAccessToken;
  return transport->SendBytes(method, url, bytes, count);
}

int32_t CRestClient::AuthorizedSendText(const char16_t* method, const char16_t* url,
                                        const char16_t* text, int32_t encoding,
                                        ITokenRequest* request) noexcept {
  if (transportAvailable == 0) return kStatusFailed;
  if (request != nullptr) return kStatusNoAccessToken;
  return transport->SendText(method, url, text, encoding);
}

int32_t CRestClient::AuthorizedSendNoBody(const char16_t* method, const char16_t* url,
                                          ITokenRequest* request) noexcept {
  if (transportAvailable == 0) return kStatusFailed;
  if (request != nullptr) return kStatusNoAccessToken;
  return transport->SendNoBody(method, url);
}

}  // namespace RESTClient
