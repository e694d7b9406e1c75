// The HTTP status codes (RFC 9110, 15) that the code names: single codes
// and the bounds of the classes.
#pragma once

#include <cstdint>

namespace RESTClient::http {

// The class bounds: 1xx informational (interim), 2xx successful, 3xx
// redirection, 4xx client error, 5xx server error.
inline constexpr int32_t kFirstInformational = 100;
inline constexpr int32_t kFirstSuccessful = 200;
inline constexpr int32_t kLastSuccessful = 299;
inline constexpr int32_t kFirstRedirection = 300;
inline constexpr int32_t kLastRedirection = 399;
inline constexpr int32_t kFirstClientError = 400;
inline constexpr int32_t kLastServerError = 599;

inline constexpr int32_t kOk = 200;
inline constexpr int32_t kNoContent = 204;
inline constexpr int32_t kMovedPermanently = 301;
inline constexpr int32_t kFound = 302;
inline constexpr int32_t kSeeOther = 303;
inline constexpr int32_t kNotModified = 304;
inline constexpr int32_t kTemporaryRedirect = 307;
inline constexpr int32_t kPermanentRedirect = 308;
inline constexpr int32_t kBadRequest = 400;
inline constexpr int32_t kUnauthorized = 401;
inline constexpr int32_t kNotFound = 404;
inline constexpr int32_t kInternalServerError = 500;

// An interim answer (100 Continue, 103 Early Hints ...): the final one
// follows.
constexpr bool IsInformational(int32_t status) noexcept {
  return status >= kFirstInformational && status < kFirstSuccessful;
}
constexpr bool IsSuccessful(int32_t status) noexcept {
  return status >= kFirstSuccessful && status <= kLastSuccessful;
}
constexpr bool IsRedirection(int32_t status) noexcept {
  return status >= kFirstRedirection && status <= kLastRedirection;
}

}  // namespace RESTClient::http
