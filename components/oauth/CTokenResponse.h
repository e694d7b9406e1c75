// The token response of tqoauth190: what ReadTokenAnswer found in one
// answer, handed out until ReleaseResponse ends the object.
#pragma once

#include "TokenAnswer.h"
#include "module/components/IOAuthClient.h"

namespace RESTClient {

// Lives on the heap only: the constructor and destructor are private, so Create is the way in and
// ReleaseResponse the way out.
class CTokenResponse final : public ITokenResponse {
 public:
  // Null without memory.
  static CTokenResponse* Create(oauth::TokenAnswer answer) noexcept;

  // The Reserved methods give -1, the value the text getters use for a missing text, and touch
  // nothing. Each number is the method's place in this list, counted from 0.
  int32_t Reserved0() noexcept override { return -1; }
  int32_t GetTokenType(const char16_t** text) noexcept override;
  int32_t GetRefreshToken(const char16_t** text) noexcept override;
  int32_t GetScope(const char16_t** text) noexcept override;
  int32_t GetHttpStatus() noexcept override;
  int32_t Reserved5() noexcept override { return -1; }
  int32_t GetAccessToken(const char16_t** token) noexcept override;
  int32_t Reserved7() noexcept override { return -1; }
  int32_t GetExpiresIn() noexcept override;
  int32_t GetError(const char16_t** text) noexcept override;
  int32_t Reserved10() noexcept override { return -1; }
  int32_t Reserved11() noexcept override { return -1; }
  int32_t Reserved12() noexcept override { return -1; }
  void ReleaseResponse() noexcept override;

 private:
  // Takes the answer by value and moves it on, so Create's caller can give its own up.
  explicit CTokenResponse(oauth::TokenAnswer answer) noexcept;
  ~CTokenResponse() = default;  // only through ReleaseResponse
  CTokenResponse(const CTokenResponse&) = delete;
  CTokenResponse& operator=(const CTokenResponse&) = delete;

  // Not changed after construction, so repeated calls to a getter return the same pointer.
  oauth::TokenAnswer answer_;
};

}  // namespace RESTClient
