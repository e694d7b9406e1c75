// The OAuth component (tqoauth190) as the module calls it: factory
// CreateOAuthClient, one client object per process, never released.
//
// ABI: slot numbers are fixed. Reserved slots keep the named operations in
// place; they answer -1 and must never be removed.
#pragma once

#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

class ITokenRequest;

// The answer of the authorization server to one token request. Texts handed
// out stay valid until ReleaseResponse.
class ITokenResponse {
 public:
  /* 0 */ virtual int32_t Reserved0() noexcept = 0;
  // The answer's "token_type", "refresh_token" and "scope": 1 and the text,
  // or -1 with `*text` null when the answer holds none.
  /* 1 */ virtual int32_t GetTokenType(const char16_t** text) noexcept = 0;
  /* 2 */ virtual int32_t GetRefreshToken(const char16_t** text) noexcept = 0;
  /* 3 */ virtual int32_t GetScope(const char16_t** text) noexcept = 0;
  // The HTTP status of the answer.
  /* 4 */ virtual int32_t GetHttpStatus() noexcept = 0;
  /* 5 */ virtual int32_t Reserved5() noexcept = 0;
  // 1 and the access token; -1 when the answer holds none (or one that may
  // not be used as a bearer token).
  /* 6 */ virtual int32_t GetAccessToken(const char16_t** token) noexcept = 0;
  /* 7 */ virtual int32_t Reserved7() noexcept = 0;
  // The token's lifetime in seconds; 0 when the answer gives none.
  /* 8 */ virtual int32_t GetExpiresIn() noexcept = 0;
  // The error text ("error" and "error_description" of the answer), or
  // `*text` left null when the answer is no error.
  /* 9 */ virtual int32_t GetError(const char16_t** text) noexcept = 0;
  /* 10 */ virtual int32_t Reserved10() noexcept = 0;
  /* 11 */ virtual int32_t Reserved11() noexcept = 0;
  /* 12 */ virtual int32_t Reserved12() noexcept = 0;
  /* 13 */ virtual void ReleaseResponse() noexcept = 0;

 protected:
  ~ITokenResponse() = default;
};

class IOAuthClient {
 public:
  // Sends the token request; 1 with a response in `*response` (also for an
  // error answer of the server), any other value is a failure and no
  // response is written.
  /* 0 */ virtual int32_t SendTokenRequest(ITokenRequest* request,
                                           ITokenResponse** response) noexcept = 0;

 protected:
  ~IOAuthClient() = default;
};

extern "C" {
using CreateOAuthClientFunction = IOAuthClient*(RESTCLIENT_CALL*)();
}

}  // namespace RESTClient
