// The texts that the transport hands out, copied into a result string of
// the client before the transport's next operation replaces them.
#pragma once

#include <cstdint>

#include "restclient/WideString.h"

namespace RESTClient {

// Fills `result` with `text` when `status` is success and there is a text;
// without memory it reports nothing. Returns `result`.
const WideString& CopyTransportText(WideString& result, int32_t status,
                                    const char16_t* text) noexcept;

}  // namespace RESTClient
