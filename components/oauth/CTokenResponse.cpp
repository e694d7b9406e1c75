/*
 * Owns one parsed token answer and lends its texts to the caller. The text getters go through
 * HandOut and give pointers into answer_, not copies, so these end with ReleaseResponse.
 */
#include "CTokenResponse.h"

#include <new>
#include <utility>

namespace RESTClient {

namespace {

// 1 and the text, or -1 with the text null when the answer has none.
int32_t HandOut(const std::optional<std::u16string>& value, const char16_t** text) noexcept {
  // Without a place for the pointer the result is -1, even if the answer has the text.
  if (text == nullptr) return -1;
  *text = value ? value->c_str() : nullptr;
  // A text that is present but empty still counts as 1.
  return value ? 1 : -1;
}

}  // namespace

CTokenResponse* CTokenResponse::Create(oauth::TokenAnswer answer) noexcept {
  // The answer is moved into the object, so its texts are not copied.
  return new (std::nothrow) CTokenResponse(std::move(answer));
}

CTokenResponse::CTokenResponse(oauth::TokenAnswer answer) noexcept : answer_(std::move(answer)) {}

int32_t CTokenResponse::GetTokenType(const char16_t** text) noexcept {
  return HandOut(answer_.tokenType, text);
}

int32_t CTokenResponse::GetRefreshToken(const char16_t** text) noexcept {
  return HandOut(answer_.refreshToken, text);
}

int32_t CTokenResponse::GetScope(const char16_t** text) noexcept {
  return HandOut(answer_.scope, text);
}

int32_t CTokenResponse::GetHttpStatus() noexcept {
  return answer_.httpStatus;
}

int32_t CTokenResponse::GetAccessToken(const char16_t** token) noexcept {
  return HandOut(answer_.accessToken, token);
}

int32_t CTokenResponse::GetExpiresIn() noexcept {
  return answer_.expiresIn;
}

int32_t CTokenResponse::GetError(const char16_t** text) noexcept {
  return HandOut(answer_.error, text);
}

void CTokenResponse::ReleaseResponse() noexcept {
  // Fits only objects from `new`, which Create ensures. The caller must not touch the object or
  // its texts afterwards.
  delete this;
}

}  // namespace RESTClient
