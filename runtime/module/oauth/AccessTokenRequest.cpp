// RequestAccessToken: a new access token for the host, straight from the
// OAuth component (the cache is neither read nor filled), with the
// authorization server's invalid_grant and invalid_scope errors reported as
// status codes of their own.
//
// The text handed to the host is the calling thread's own: it stays valid
// until the next RequestAccessToken on the same thread (through any client)
// or until the thread ends. For a host on one thread that is the next call
// of the process; on several threads, no call frees a text that another
// thread is still reading.
#include <string_view>

#include "module/CRestClient.h"
#include "module/HostMemory.h"
#include "module/OperationGuard.h"
#include "module/components/ComponentHandles.h"
#include "module/oauth/TokenManager.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

// The text that RequestAccessToken last handed out on this thread.
thread_local HostBlock<char16_t> lastTokenText;

// 1 when the response reports no error, else -12, -13 or -5.
int32_t CheckTokenResponse(ITokenResponse* response) {
  if (response == nullptr) return kStatusNoAccessToken;
  const char16_t* error = nullptr;
  response->GetError(&error);
  if (error == nullptr) return kStatusSuccess;
  HostString upper(error);
  for (char16_t& unit : upper) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
  }
  if (upper.find(u"INVALID_GRANT") != HostString::npos) return kStatusInvalidGrant;
  if (upper.find(u"INVALID_SCOPE") != HostString::npos) return kStatusInvalidScope;
  return kStatusNoAccessToken;
}

int32_t RequestFreshToken(TokenManager& manager, ITokenRequest* request, const char16_t** out) {
  // A text handed out earlier is invalid from here on, whatever follows.
  lastTokenText.reset();
  if (manager.oauthClient == nullptr) return kStatusFailed;
  ITokenResponse* answer = nullptr;
  const int32_t sent = manager.oauthClient->SendTokenRequest(request, &answer);
  const TokenResponseHandle response(answer);
  if (sent != kStatusSuccess) return sent;
  int32_t result = CheckTokenResponse(response.get());
  if (result == kStatusSuccess) {
    const char16_t* token = nullptr;
    if (response->GetAccessToken(&token) != kStatusSuccess) {
      result = kStatusFailed;
    } else if (!IsUsableToken(token)) {
      // A token that could not go into an Authorization line is no token.
      result = kStatusNoAccessToken;
    } else {
      lastTokenText.reset(CopyToHostText(token, TextLength(token)));
      if (!lastTokenText) result = kStatusFailed;
      // A null out pointer still gets the request made; the text is kept.
      if (result == kStatusSuccess && out != nullptr) *out = lastTokenText.get();
    }
  }
  return result;
}

}  // namespace

int32_t CRestClient::RequestAccessToken(ITokenRequest* request, const char16_t** out) noexcept {
  return GuardedOperation([&]() -> int32_t {
    TokenManager* manager = GetTokenManager();
    if (manager == nullptr) return kStatusFailed;
    return RequestFreshToken(*manager, request, out);
  });
}

}  // namespace RESTClient
