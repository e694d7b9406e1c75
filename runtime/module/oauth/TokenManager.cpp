#include "module/oauth/TokenManager.h"

#include <mutex>
#include <new>

#include "module/ComponentModules.h"
#include "module/components/ComponentHandles.h"
#include "module/oauth/B64Token.h"
#include "platform/TickCount.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

TokenManager* MakeTokenManager() noexcept {
  TokenManager* manager = HostNew<TokenManager>();
  if (manager == nullptr) return nullptr;
  const platform::HMODULE module = LoadCheckedModule(OAuthModule(), kOAuthModuleName);
  const auto createOAuthClient = FindEntry<CreateOAuthClientFunction>(module, "CreateOAuthClient");
  if (createOAuthClient != nullptr) manager->oauthClient = createOAuthClient();
  return manager;
}

// Guards tokenManager and the manager's cache.
std::mutex managerLock;

// Made at the first use, not while the module loads: loading the OAuth
// component from a library's initialiser would load a library under the
// loader's lock. Never destroyed.
TokenManager* tokenManager = nullptr;

}  // namespace

TokenManager* GetTokenManager() noexcept {
  try {
    std::lock_guard lock(managerLock);
    if (tokenManager == nullptr) tokenManager = MakeTokenManager();
    return tokenManager;
  } catch (...) {
    return nullptr;
  }
}

bool IsUsableToken(const char16_t* token) noexcept {
  return token != nullptr && IsB64Token(std::u16string_view(token));
}

bool IsExpired(const CachedToken& entry) noexcept {
  if (entry.expiresIn <= 0) return false;
  const uint32_t age = platform::GetTickCount() - entry.storedAt;
  // An age that reads as negative in 32 bits (24.8 days or more) is taken
  // as expired rather than as brand new.
  if (age >= 0x80000000u) return true;
  return static_cast<int64_t>(age / 1000) + kTokenExpiryMarginSeconds >= entry.expiresIn;
}

void StoreToken(TokenManager& manager, const HostString& key, ITokenResponse* response) {
  const char16_t* token = nullptr;
  if (response->GetAccessToken(&token) == kStatusFailed || token == nullptr) return;
  const int32_t expiresIn = response->GetExpiresIn();
  CachedToken entry{HostString(token), expiresIn, platform::GetTickCount()};
  std::lock_guard lock(managerLock);
  if (manager.tokenCache.size() > kTokenCacheLimit) manager.tokenCache.clear();
  manager.tokenCache.try_emplace(key, std::move(entry));
}

void DropCachedToken(TokenManager& manager, ITokenRequest* request) {
  const HostString key = MakeCacheKey(request);
  if (key.empty()) return;
  std::lock_guard lock(managerLock);
  manager.tokenCache.erase(key);
}

int32_t GetCachedToken(TokenManager& manager, ITokenRequest* request, HostString& token) {
  const HostString key = MakeCacheKey(request);
  if (!key.empty()) {
    std::lock_guard lock(managerLock);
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
  ITokenResponse* answer = nullptr;
  const int32_t sent = manager.oauthClient->SendTokenRequest(request, &answer);
  const TokenResponseHandle response(answer);
  if (sent != kStatusSuccess) return sent;
  if (!response) return kStatusFailed;
  const char16_t* accessToken = nullptr;
  if (response->GetAccessToken(&accessToken) != kStatusSuccess || !IsUsableToken(accessToken)) {
    return kStatusFailed;
  }
  token.assign(accessToken);
  // Keyless requests are never looked up, so their tokens are not kept.
  if (!key.empty()) StoreToken(manager, key, response.get());
  return kStatusSuccess;
}

}  // namespace RESTClient
