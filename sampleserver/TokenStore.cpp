/*
 * Keeps grants in a map keyed by token, under one mutex, and drops expired ones during issue and
 * find.
 */
#include "TokenStore.h"

#include "RandomToken.h"

namespace RESTClient::sampleserver {

std::string TokenStore::issue(const std::string& clientId, const ScopeSet& scope,
                              std::chrono::seconds lifetime) {
  std::string token = RandomToken();
  const TimePoint now = clock_();
  std::lock_guard<std::mutex> lock(mutex_);
  // Clears out tokens that nobody looks up again, which would otherwise pile up.
  forgetExpired(now);
  grants_[token] = TokenGrant{clientId, scope, now + lifetime};
  return token;
}

std::optional<TokenGrant> TokenStore::find(const std::string& token) {
  const TimePoint now = clock_();
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = grants_.find(token);
  if (found == grants_.end()) return std::nullopt;
  // The end itself is excluded: issued at 0 for 300 seconds, a token works at 299 and is gone at
  // 300.
  if (now >= found->second.expires) {
    grants_.erase(found);
    return std::nullopt;
  }
  return found->second;
}

void TokenStore::forgetExpired(TimePoint now) {
  std::erase_if(grants_, [&](const auto& entry) { return now >= entry.second.expires; });
}

}  // namespace RESTClient::sampleserver
