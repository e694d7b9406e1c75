// The access tokens given out: each bound to its client, its scope and the
// moment it ends. A token is valid until that moment, then forgotten.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Clock.h"
#include "ScopeSet.h"

namespace RESTClient::sampleserver {

struct TokenGrant {
  std::string clientId;
  ScopeSet scope;
  TimePoint expires;
};

class TokenStore {
 public:
  explicit TokenStore(Clock clock) : clock_(std::move(clock)) {}

  // A new random token for `lifetime`.
  std::string issue(const std::string& clientId, const ScopeSet& scope,
                    std::chrono::seconds lifetime);
  // The grant of a token that is still valid.
  std::optional<TokenGrant> find(const std::string& token);

 private:
  void forgetExpired(TimePoint now);

  Clock clock_;
  std::mutex mutex_;
  std::unordered_map<std::string, TokenGrant> grants_;
};

}  // namespace RESTClient::sampleserver
