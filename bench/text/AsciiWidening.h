// The bound for decoding pure ASCII to UTF-16: every byte widened to one
// unit, with nothing checked, as fast as memory lets it go.
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::bench {

void WidenAscii(const uint8_t* bytes, size_t count, char16_t* units) noexcept;

}  // namespace RESTClient::bench
