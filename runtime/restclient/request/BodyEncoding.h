// The charset that a Content-Type value names, and the conversion of a
// request body into it.
#pragma once

#include <cstdint>
#include <string_view>

#include "restclient/WideString.h"

namespace RESTClient {

// When `contentType` holds "charset=" (ASCII case ignored), `charset`
// becomes everything behind it, upper-cased, to the end of the value:
// quotes and further parameters stay part of the name. Otherwise `charset`
// keeps what it held.
void ExtractCharset(std::u16string_view contentType, WideString& charset);

// Converts the NUL-terminated UTF-16 `body` into `charset` (not empty).
// 1 with `*bytes` (a block of the shared runtime with a zero byte behind the
// encoded bytes; the caller releases it) and `*length` set, or 1 without
// writing them for an empty body; -14 when the body cannot be encoded;
// -15 when the charset is unknown or the body holds an invalid sequence.
int32_t EncodeRequestBody(const WideString& charset, const char16_t* body, uint8_t** bytes,
                          uint32_t* length) noexcept;

}  // namespace RESTClient
