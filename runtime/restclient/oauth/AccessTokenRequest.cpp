// RequestAccessToken: a new access token for the host, straight from the
// OAuth component (the cache is neither read nor filled), with the
// authorization server's invalid_grant and invalid_scope errors reported as
// status codes of their own.
#include <string_view>

#include "restclient/CRestClient.h"
#include "restclient/HostMemory.h"
#include "restclient/StatusCodes.h"
#include "restclient/oauth/TokenManager.h"

namespace RESTClient {
namespace {

// 1 when the response reports no error, else -12, -13 or -5.
int32_t CheckTokenResponse(ITokenResponse* response) {
  if (response == nullptr) return kStatusNoAccessToken;
  const char16_t* error = nullptr;
  response->GetError(&error);
  if (error == nullptr) return kStatusSuccess;
  WideString upper(error);
  for (char16_t& unit : upper) {
    if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
  }
  if (upper.find(u"INVALID_GRANT") != WideString::npos) return kStatusInvalidGrant;
  if (upper.find(u"INVALID_SCOPE") != WideString::npos) return kStatusInvalidScope;
  return kStatusNoAccessToken;
}

int32_t RequestFreshToken(TokenManager& manager, ITokenRequest* request, const char16_t** out) {
  // A text handed out earlier is invalid from here on, whatever follows.
  ShrRelease(manager.lastTokenText);
  manager.lastTokenText = nullptr;
  if (manager.oauthClient == nullptr) return kStatusFailed;
  ITokenResponse* response = nullptr;
  const int32_t sent = manager.oauthClient->SendTokenRequest(request, &response);
  if (sent != kStatusSuccess) {
    if (response != nullptr) response->ReleaseResponse();
    return sent;
  }
  int32_t result = CheckTokenResponse(response);
  if (result == kStatusSuccess) {
    const char16_t* token = nullptr;
    if (response->GetAccessToken(&token) == kStatusSuccess) {
      const size_t length = TextLength(token);
      if (length > 0) {
        manager.lastTokenText = CopyToHostText(token, length);
        if (manager.lastTokenText == nullptr) result = kStatusFailed;
      }
      // A null out pointer still gets the request made; the text is kept.
      if (result == kStatusSuccess && out != nullptr) *out = manager.lastTokenText;
    } else {
      result = kStatusFailed;
    }
  }
  if (response != nullptr) response->ReleaseResponse();
  return result;
}

}  // namespace

int32_t CRestClient::RequestAccessToken(ITokenRequest* request, const char16_t** out) noexcept {
  try {
    TokenManager* manager = GetTokenManager();
    if (manager == nullptr) return kStatusFailed;
    return RequestFreshToken(*manager, request, out);
  } catch (...) {
    return kStatusFailed;
  }
}

}  // namespace RESTClient
