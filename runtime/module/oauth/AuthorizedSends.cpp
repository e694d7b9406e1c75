// Requests that carry an access token obtained for a host's token request:
// the three sends of the interface, which forget a token answered with 401
// (so that the next send obtains a new one, instead of a dead token being
// served until the cache is emptied), and the fetch of the retrievals,
// which forgets a token that did not lead to status 200 and tries once
// more with a new one after a 401.
#include "http/HttpStatus.h"
#include "module/CRestClient.h"
#include "module/OperationGuard.h"
#include "module/oauth/TokenAuthorization.h"
#include "module/oauth/TokenManager.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

bool AuthorizeWith(HeaderEditor headers, ITokenRequest* request) {
  TokenManager* manager = GetTokenManager();
  if (manager == nullptr) return false;
  HostString token;
  if (GetCachedToken(*manager, request, token) != kStatusSuccess) return false;
  headers.SetBearerAuthorization(token);
  return true;
}

// After a send with a token: a 401 says the token is no good (expired
// early, revoked, or cached forever for want of a lifetime). It is
// forgotten, not retried: the send's result is the host's to read.
int32_t ForgetRefusedToken(IHttpClient& transport, ITokenRequest* request, int32_t sent) {
  if (request == nullptr || sent != kStatusSuccess) return sent;
  if (transport.GetStatusCode() != http::kUnauthorized) return sent;
  if (TokenManager* manager = GetTokenManager()) DropCachedToken(*manager, request);
  return sent;
}

FetchResult AuthorizedFetch(IHttpClient& transport, const FetchRequest& request,
                            ITokenRequest* tokenRequest) {
  TokenManager* manager = GetTokenManager();
  for (int32_t retriesLeft = 1;; --retriesLeft) {
    if (manager == nullptr || !AuthorizeWith(HeaderEditor(transport), tokenRequest)) {
      return {kStatusNoAccessToken, nullptr, 0};
    }
    const int32_t sent = SendFetchRequest(transport, request);
    if (sent != kStatusSuccess) {
      DropCachedToken(*manager, tokenRequest);
      return {sent, nullptr, 0};
    }
    const int32_t status = transport.GetStatusCode();
    if (status == http::kOk) return ReadOkBody(transport);
    // The token did not do: forget it, and after a 401 try a new one once.
    DropCachedToken(*manager, tokenRequest);
    if (status != http::kUnauthorized || retriesLeft == 0) return {status, nullptr, 0};
  }
}

template <class Send>
int32_t CRestClient::AuthorizedSend(ITokenRequest* request, Send send) noexcept {
  if (!transport) return kStatusFailed;
  return GuardedOperation([&]() -> int32_t {
    if (request != nullptr && !AuthorizeWith(Headers(), request)) return kStatusNoAccessToken;
    return ForgetRefusedToken(*transport, request, send(*transport));
  });
}

int32_t CRestClient::AuthorizedSendBytes(const char16_t* method, const char16_t* url,
                                         const uint8_t* bytes, uint32_t count,
                                         ITokenRequest* request) noexcept {
  return AuthorizedSend(
      request, [&](IHttpClient& http) { return http.SendBytes(method, url, bytes, count); });
}

int32_t CRestClient::AuthorizedSendText(const char16_t* method, const char16_t* url,
                                        const char16_t* text, int32_t encoding,
                                        ITokenRequest* request) noexcept {
  return AuthorizedSend(
      request, [&](IHttpClient& http) { return http.SendText(method, url, text, encoding); });
}

int32_t CRestClient::AuthorizedSendNoBody(const char16_t* method, const char16_t* url,
                                          ITokenRequest* request) noexcept {
  return AuthorizedSend(request, [&](IHttpClient& http) { return http.SendNoBody(method, url); });
}

}  // namespace RESTClient
