// The HTTP transport component (tqhttpclient190) as the module calls it:
// factory CreateHttpClient, one object per client. Texts are NUL-terminated
// UTF-16. A text handed out through an out-pointer stays the component's
// until its next operation; callers copy it at once.
//
// ABI: slot numbers are fixed. Reserved slots keep the named operations in
// place; they answer -1 and must never be removed.
#pragma once

#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

class IHttpClient {
 public:
  /* 0 */ virtual int32_t Reserved0() noexcept = 0;
  // Minimum TLS version (TransportFailure.h lists the values).
  /* 1 */ virtual int32_t SetOptionA(int32_t value) noexcept = 0;
  /* 2 */ virtual int32_t Reserved2() noexcept = 0;
  // Time-out of a whole exchange in seconds; 0 means no limit.
  /* 3 */ virtual int32_t SetOptionB(int32_t value) noexcept = 0;
  /* 4 */ virtual int32_t Reserved4() noexcept = 0;
  /* 5 */ virtual int32_t Reserved5() noexcept = 0;
  /* 6 */ virtual int32_t Reserved6() noexcept = 0;
  /* 7 */ virtual int32_t Reserved7() noexcept = 0;
  /* 8 */ virtual int32_t RemoveAllRequestHeaders() noexcept = 0;
  /* 9 */ virtual int32_t AddRequestHeader(const char16_t* name,
                                           const char16_t* value) noexcept = 0;
  // Sets `*value` to the header's value, or to null when it is not set.
  /* 10 */ virtual int32_t FindRequestHeader(const char16_t* name,
                                             const char16_t** value) noexcept = 0;
  // Adds every "Name: value" line of a CR LF separated block.
  /* 11 */ virtual int32_t PutRequestHeaderBlock(const char16_t* block) noexcept = 0;
  // "Name: value" lines joined by CR LF; empty when no header is set.
  /* 12 */ virtual int32_t GetRequestHeaderBlock(const char16_t** block) noexcept = 0;
  /* 13 */ virtual int32_t SendBytes(const char16_t* method, const char16_t* url,
                                     const uint8_t* bytes, uint32_t count) noexcept = 0;
  // Sends `text` encoded as the TextEncoding `encoding` names.
  /* 14 */ virtual int32_t SendText(const char16_t* method, const char16_t* url,
                                    const char16_t* text, int32_t encoding) noexcept = 0;
  /* 15 */ virtual int32_t SendNoBody(const char16_t* method, const char16_t* url) noexcept = 0;
  /* 16 */ virtual int32_t Reserved16() noexcept = 0;
  /* 17 */ virtual int32_t Reserved17() noexcept = 0;
  /* 18 */ virtual int32_t Reserved18() noexcept = 0;
  /* 19 */ virtual int32_t Reserved19() noexcept = 0;
  /* 20 */ virtual int32_t FindResponseHeader(const char16_t* name,
                                              const char16_t** value) noexcept = 0;
  /* 21 */ virtual int32_t GetResponseHeaderBlock(const char16_t** block) noexcept = 0;
  // The body of the last response; valid until the next send.
  /* 22 */ virtual int32_t GetResponseBytes(const uint8_t** bytes, uint32_t* count) noexcept = 0;
  /* 23 */ virtual int32_t Reserved23() noexcept = 0;
  /* 24 */ virtual int32_t Reserved24() noexcept = 0;
  /* 25 */ virtual int32_t Reserved25() noexcept = 0;
  /* 26 */ virtual int32_t Reserved26() noexcept = 0;
  /* 27 */ virtual int32_t GetStatusCode() noexcept = 0;
  /* 28 */ virtual int32_t GetStatusText(const char16_t** text) noexcept = 0;
  // Largest response body accepted, in bytes (TransportFailure.h).
  /* 29 */ virtual int32_t SetResponseLimit(uint32_t bytes) noexcept = 0;
  /* 30 */ virtual void DestroyClient() noexcept = 0;

 protected:
  ~IHttpClient() = default;
};

extern "C" {
using CreateHttpClientFunction = IHttpClient*(RESTCLIENT_CALL*)();
}

}  // namespace RESTClient
