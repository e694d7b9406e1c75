// UTF-16 to UTF-8. Surrogate pairs combine into one code point; a surrogate
// without its partner cannot be encoded and is replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/TextOutput.h"

namespace RESTClient::platform {

// The UTF-8 form of U+FFFD, the replacement that code page 65001 uses.
inline constexpr std::string_view kUtf8ReplacementCharacter = "\xEF\xBF\xBD";

// Writes `replacement` for each unpaired surrogate and sets `*replaced` when
// it does. Stops at the first byte that does not fit; `output` then reports
// failure.
void EncodeUtf8(const char16_t* units, size_t unitCount, std::string_view replacement,
                TextOutput<char>& output, bool* replaced) noexcept;

}  // namespace RESTClient::platform
