// UTF-8 to UTF-16. Each maximal subpart of an ill-formed sequence (the
// longest prefix of a well-formed sequence, or else a single byte) becomes one
// U+FFFD, as the Unicode standard recommends; supplementary code points
// become surrogate pairs.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/TextOutput.h"

namespace RESTClient::platform {

inline constexpr char16_t kReplacementCharacter = u'\uFFFD';

// Stops at the first unit that does not fit; `output` then reports failure.
void DecodeUtf8(const uint8_t* bytes, size_t byteCount, TextOutput<char16_t>& output) noexcept;

}  // namespace RESTClient::platform
