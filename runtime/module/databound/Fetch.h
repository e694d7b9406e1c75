// The request of a retrieval and the bytes of its answer.
#pragma once

#include <cstdint>

#include "module/components/IHttpClient.h"

namespace RESTClient {

// "GET" without a body, or "POST" with a text or byte body (without one
// when it is empty).
struct FetchRequest {
  const char16_t* method;
  const char16_t* url;
  const char16_t* text;  // sent with SendText as UTF-8 when not empty
  const uint8_t* bytes;  // sent with SendBytes when `count` is not 0
  uint32_t count;
};

struct FetchResult {
  int32_t status;
  const uint8_t* bytes;
  uint32_t count;
};

// The request on its way; the transport's result.
int32_t SendFetchRequest(IHttpClient& transport, const FetchRequest& request) noexcept;

// The body of an answer of status 200: 1 with its bytes (as received), the
// transport's failure, or -1 when it has none.
FetchResult ReadOkBody(IHttpClient& transport) noexcept;

// The request, then status 200 and the body bytes; no token involved.
FetchResult Fetch(IHttpClient& transport, const FetchRequest& request) noexcept;

}  // namespace RESTClient
