// Conversions between UTF-16 and a charset known by name to the system's
// converter: the locale charsets that are neither ASCII nor UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/TextOutput.h"

namespace RESTClient::platform {

// Bytes that do not decode become U+FFFD, one per byte (an incomplete
// character at the end becomes one U+FFFD). False when the charset is
// unknown or the conversion breaks down; `output` may also report failure.
bool DecodeNamedCharset(const char* charset, const uint8_t* bytes, size_t byteCount,
                        TextOutput<char16_t>& output) noexcept;

// Characters the charset cannot represent become `defaultChar`, one per
// character (a surrogate pair is one character), and set `*replaced`.
bool EncodeNamedCharset(const char* charset, const char16_t* units, size_t unitCount,
                        char defaultChar, TextOutput<char>& output, bool* replaced) noexcept;

}  // namespace RESTClient::platform
