// The one conversion step of a body between the host's UTF-16LE text and
// the charset a Content-Type names, with the statuses the sends report.
#pragma once

#include <cstdint>

namespace RESTClient {

// Converts `length` bytes from `sourceCharset` to `targetCharset` (UTF-16
// names, narrowed for the converter) into a new block of the shared runtime
// holding the produced bytes and `zeroBytes` zero bytes behind them (the
// caller releases it). 1 with `*output` and `*outputLength` set; -15 when a
// charset is unknown; -14 for every other failure, a conversion that
// produces nothing among them. Nothing is written on failure.
int32_t ConvertBody(const char16_t* sourceCharset, const char16_t* targetCharset,
                    const uint8_t* input, uint32_t length, uint32_t zeroBytes, uint8_t** output,
                    uint32_t* outputLength) noexcept;

}  // namespace RESTClient
