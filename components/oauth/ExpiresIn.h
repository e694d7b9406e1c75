// The token's lifetime from the answer's "expires_in" (RFC 6749 5.1), in
// whole seconds: a JSON number, or a string of digits as some
// authorization servers send it ("3600", "3599.5"). A fraction is cut off;
// a value above INT32_MAX is INT32_MAX, however large (1e400); a negative,
// absent or unreadable value (" 60", "60s", true) is 0.
#pragma once

#include <cstdint>

#include "TopLevelJson.h"

namespace RESTClient::oauth {

// `member` may be null (no such member).
int32_t ReadExpiresIn(const JsonValue* member) noexcept;

}  // namespace RESTClient::oauth
