// The process-wide token manager: the OAuth component's client object and a
// cache of access tokens keyed by a digest of the token request that
// produced them. It is made at its first use (again at the next one when
// that found no memory) and lives until the process ends.
//
// Threads: clients on several threads share the manager. Its creation and
// its cache are guarded by one lock of the manager, taken only by token
// operations (a send without a token request never takes it) and never
// held while the OAuth component exchanges with the authorization server,
// so one slow token endpoint does not hold up the cached tokens of other
// threads. The OAuth component is called from several threads at once.
#pragma once

#include <cstdint>

#include "module/HostMemory.h"
#include "module/components/IOAuthClient.h"

namespace RESTClient {

class ITokenRequest;

struct CachedToken {
  HostString accessToken;
  int32_t expiresIn;  // seconds; 0 or less: never expires
  uint32_t storedAt;  // tick count when stored
};

// A cache that holds more than this many entries is emptied at the next
// insertion.
inline constexpr size_t kTokenCacheLimit = 500;

// Seconds before its end at which a token is no longer used.
inline constexpr uint32_t kTokenExpiryMarginSeconds = 5;

struct TokenManager {
  IOAuthClient* oauthClient = nullptr;          // set once, before the manager is shared
  HostMap<HostString, CachedToken> tokenCache;  // under the manager's lock
};

// The manager, made now when there is none yet; null without memory.
TokenManager* GetTokenManager() noexcept;

// The key of a token request: 32 lower-case hexadecimal digits, or empty when
// a text the request needs (its grant type, a credential of the grant) is
// not set. An empty key is never searched, stored or dropped.
HostString MakeCacheKey(ITokenRequest* request);

bool IsExpired(const CachedToken& entry) noexcept;

// 1 with the token for the request in `token` (from the cache while it is
// valid, else from the OAuth component, then cached); -1 without OAuth
// component or without a usable token in its answer (none, or one that is
// no b64token); or SendTokenRequest's result.
int32_t GetCachedToken(TokenManager& manager, ITokenRequest* request, HostString& token);

void DropCachedToken(TokenManager& manager, ITokenRequest* request);

void StoreToken(TokenManager& manager, const HostString& key, ITokenResponse* response);

// Whether a token that the OAuth component handed out may be used as a
// bearer token (RFC 6750 b64token).
bool IsUsableToken(const char16_t* token) noexcept;

}  // namespace RESTClient
