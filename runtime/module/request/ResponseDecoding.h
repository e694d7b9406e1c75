// Response bodies to UTF-16 text with the charset that Content-Type names.
#pragma once

#include <cstdint>

#include "module/HostMemory.h"

namespace RESTClient {

// Decodes `bytes` from `charset` into a new NUL-terminated UTF-16 text in
// `*text` (a block of the shared runtime), or by detection of the encoding
// when `charset` is empty. 1 on success; -14 when the body cannot be
// converted; -15 when the charset is unknown (invalid input is skipped).
// `*text` stays null on failure.
int32_t DecodeResponseBody(const HostString& charset, const uint8_t* bytes, uint32_t length,
                           char16_t** text) noexcept;

// DecodeResponseBody's status, for a host that takes no text: memory
// permitting, the same, without the text of a body in UTF-8 or detected
// (others are decoded and the text released).
int32_t CheckResponseBody(const HostString& charset, const uint8_t* bytes,
                          uint32_t length) noexcept;

}  // namespace RESTClient
