// The reference UTF-8 decoder of the body benchmarks: what a careful caller
// writes with SSE2 for text that is mostly ASCII (16 bytes widened at a
// time, anything else one character at a time, ill-formed input as U+FFFD).
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::bench {

// Decodes `count` bytes into `units`, which has room for `count` units;
// returns the number of units written.
size_t DecodeUtf8Sse2(const uint8_t* bytes, size_t count, char16_t* units) noexcept;

}  // namespace RESTClient::bench
