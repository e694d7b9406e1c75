// What the token endpoint's answer says (RFC 6749 5.1 and 5.2), read from
// its JSON.
//
// - A 3xx answer is kOAuthRedirected: the token endpoint is never left for
//   another location.
// - A 2xx answer must be a JSON object (else kOAuthNotJson or
//   kOAuthNotJsonObject); any other status needs a JSON object with an
//   "error" member (else kOAuthHttpError).
// - An answer with an "error" member (not null), whatever its status, is an
//   error answer: its error text is set (ErrorText.h) and it holds no usable
//   access token.
// - The access token is usable only when it is a string of 1*VSCHAR
//   (RFC 6749 A.12) and "token_type" is absent or "Bearer" in any case
//   (RFC 6749 7.1, RFC 6750); other tokens are not handed out.
// - "expires_in" is a number or a numeric string; a fraction is cut off, a
//   negative, absent or unreadable value is 0, and a larger one than
//   INT32_MAX is INT32_MAX.
// - Members with the value null count as absent; string members that hold
//   another type are absent too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "SecretRedaction.h"
#include "TokenEndpoint.h"

namespace RESTClient::oauth {

struct TokenAnswer {
  int32_t httpStatus = 0;
  std::optional<std::u16string> accessToken;  // only a usable one
  std::optional<std::u16string> tokenType;
  std::optional<std::u16string> refreshToken;
  std::optional<std::u16string> scope;
  std::optional<std::u16string> error;
  int32_t expiresIn = 0;
};

// 1, or kOAuthRedirected, kOAuthHttpError, kOAuthNotJson,
// kOAuthNotJsonObject. May throw std::bad_alloc.
int32_t ReadTokenAnswer(const EndpointAnswer& answer, const SecretTexts& secrets, TokenAnswer& out);

}  // namespace RESTClient::oauth
