// The conversion of a request body into the charset that its Content-Type
// names (see ContentTypeCharset.h).
#pragma once

#include <cstdint>

#include "module/HostMemory.h"

namespace RESTClient {

// Converts the NUL-terminated UTF-16 `body` into `charset` (not empty).
// 1 with `*bytes` (a block of the shared runtime with a zero byte behind the
// encoded bytes; the caller releases it) and `*length` set, or 1 without
// writing them for an empty body; -14 when the body cannot be encoded;
// -15 when the charset is unknown (invalid input is skipped).
int32_t EncodeRequestBody(const HostString& charset, const char16_t* body, uint8_t** bytes,
                          uint32_t* length) noexcept;

}  // namespace RESTClient
