/*
 * Copies a text borrowed from the transport into the caller's string; a failed status or null text
 * leaves that string untouched, so callers clear it first.
 */
#include "module/request/TransportText.h"

#include "restclient/StatusCodes.h"

namespace RESTClient {

const WideString& CopyTransportText(WideString& result, int32_t status,
                                    const char16_t* text) noexcept {
  try {
    if (status == kStatusSuccess && text != nullptr) result.assign(text);
  } catch (...) {
    result.clear();  // without memory the lookup reports nothing
  }
  return result;
}

}  // namespace RESTClient
