// What the token endpoint's answer says (RFC 6749 5.1 and 5.2), read from
// its JSON (TopLevelJson.h: checked whole, without recursion, without a
// tree).
//
// - A 3xx answer is kOAuthRedirected: the token endpoint is never left for
//   another location.
// - A 2xx answer must be a JSON object (else kOAuthNotJson or
//   kOAuthNotJsonObject); any other status needs a JSON object with an
//   "error" member (else kOAuthHttpError).
// - An answer with an "error" member (not null), whatever its status, is an
//   error answer: its error text is set (ErrorText.h) and it holds no usable
//   access token. An "error" that is no string (a number, an array, an
//   object) is kOAuthMalformedErrorAnswer: it is never turned into text.
// - The access token is handed out when it is a string and "token_type" is
//   absent or "Bearer" in any case (RFC 6749 7.1, RFC 6750); such a token
//   that is no b64token (RFC 6750 2.1) is kOAuthInvalidAccessToken. Tokens
//   of another type are not handed out.
// - "expires_in": ExpiresIn.h.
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
// kOAuthNotJsonObject, kOAuthMalformedErrorAnswer, kOAuthInvalidAccessToken.
// May throw std::bad_alloc.
int32_t ReadTokenAnswer(const EndpointAnswer& answer, const SecretTexts& secrets, TokenAnswer& out);

}  // namespace RESTClient::oauth
