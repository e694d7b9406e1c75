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

// When the units do not all fit, `output` reports failure; nothing is ever
// written past its capacity (the units are handed over a chunk at a time, so
// the last units that would have fit may be left out).
void DecodeUtf8(const uint8_t* bytes, size_t byteCount, TextOutput<char16_t>& output) noexcept;

}  // namespace RESTClient::platform
