// The OAuth client object of tqoauth190. It holds no state: every
// SendTokenRequest reads the token request afresh, makes its own HTTP
// exchange and hands back a response object of its own, so requests of
// different clients of the module never see each other's settings,
// connections or answers. Behaviour and failure values are described in
// README.md beside this file; the values themselves are in OAuthFailure.h.
#pragma once

#include "module/components/IOAuthClient.h"

namespace RESTClient {

class COAuthClient final : public IOAuthClient {
 public:
  // The one object of the process (CreateOAuthClient hands out this one).
  static COAuthClient& Instance() noexcept;

  int32_t SendTokenRequest(ITokenRequest* request, ITokenResponse** response) noexcept override;

 private:
  COAuthClient() = default;
  ~COAuthClient() = default;
  COAuthClient(const COAuthClient&) = delete;
  COAuthClient& operator=(const COAuthClient&) = delete;
};

}  // namespace RESTClient
