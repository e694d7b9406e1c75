/*
 * Keeps one process-wide token manager and serves access tokens from its cache or, failing that,
 * from the OAuth component. GetCachedToken builds a key from the request, returns an unexpired
 * entry if there is one, and otherwise sends the request and stores the new token under that key.
 * DropCachedToken uses the same key to force a fresh request next time.
 */
#include "restclient/oauth/TokenManager.h"

#include <new>

#include "platform/TickCount.h"
#include "restclient/ComponentModules.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

TokenManager* MakeTokenManager() noexcept {
  TokenManager* manager = HostNew<TokenManager>();
  if (manager == nullptr) return nullptr;
  const platform::HMODULE module = LoadCheckedModule(OAuthModule(), kOAuthModuleName);
  const auto createOAuthClient = FindEntry<CreateOAuthClientFunction>(module, "CreateOAuthClient");
  // Without the entry point the manager is still returned; GetCachedToken checks the client before
  // sending.
  if (createOAuthClient != nullptr) manager->oauthClient = createOAuthClient();
  return manager;
}

// Made while the module loads; never destroyed.
TokenManager* tokenManager = MakeTokenManager();

// Releases a response when it goes out of scope.
struct ResponseHolder {
  ITokenResponse* response = nullptr;
  ~ResponseHolder() {
    if (response != nullptr) response->ReleaseResponse();
  }
};

}  // namespace

TokenManager* GetTokenManager() noexcept {
  // Tries again only when allocation failed, not when the client could not be created.
  if (tokenManager == nullptr) tokenManager = MakeTokenManager();
  return tokenManager;
}

bool IsExpired(const CachedToken& entry) noexcept {
  // A lifetime of zero or less means the token does not expire by age.
  if (entry.expiresIn <= 0) return false;
  // Unsigned subtraction survives the tick counter's wrap: stored at 0xFFFFFF00 and read at 0x100,
  // the age is 0x200, or 512 ms.
  const uint32_t age = platform::GetTickCount() - entry.storedAt;
  // An age that reads as negative in 32 bits (24.8 days or more) is taken
  // as expired rather than as brand new.
  if (age >= 0x80000000u) return true;
  return static_cast<int64_t>(age / 1000) + kTokenExpiryMarginSeconds >= entry.expiresIn;
}

void StoreToken(TokenManager& manager, const WideString& key, ITokenResponse* response) {
  const char16_t* token = nullptr;
  if (response->GetAccessToken(&token) == kStatusFailed || token == nullptr) return;
  const int32_t expiresIn = response->GetExpiresIn();
  const uint32_t storedAt = platform::GetTickCount();
  // A full cache is emptied as a whole rather than entry by entry.
  if (manager.tokenCache.size() > kTokenCacheLimit) manager.tokenCache.clear();
  // An existing entry would be kept, so GetCachedToken erases an expired one before it gets here.
  manager.tokenCache.try_emplace(key, CachedToken{WideString(token), expiresIn, storedAt});
}

void DropCachedToken(TokenManager& manager, ITokenRequest* request) {
  const WideString key = MakeCacheKey(request);
  if (!key.empty()) manager.tokenCache.erase(key);
}

int32_t GetCachedToken(TokenManager& manager, ITokenRequest* request, WideString& token) {
  const WideString key = MakeCacheKey(request);
  if (!key.empty()) {
    const auto entry = manager.tokenCache.find(key);
    if (entry != manager.tokenCache.end()) {
      if (!IsExpired(entry->second)) {
        token = entry->second.accessToken;
        return kStatusSuccess;
      }
      manager.tokenCache.erase(entry);
    }
  }
  if (manager.oauthClient == nullptr) return kStatusFailed;
  // Declared before the send so that the response is released on every return below, including a
  // failed send that still delivered one.
  ResponseHolder holder;
  const int32_t sent = manager.oauthClient->SendTokenRequest(request, &holder.response);
  if (sent != kStatusSuccess) return sent;
  if (holder.response == nullptr) return kStatusFailed;
  const char16_t* accessToken = nullptr;
  if (holder.response->GetAccessToken(&accessToken) != kStatusSuccess || accessToken == nullptr) {
    return kStatusFailed;
  }
  // Copied out before the holder releases the response that supplied the text.
  token.assign(accessToken);
  // Keyless requests are never looked up, so their tokens are not kept.
  if (!key.empty()) StoreToken(manager, key, holder.response);
  return kStatusSuccess;
}

}  // namespace RESTClient
