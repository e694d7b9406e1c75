// One HTTP exchange: the body goes out in the charset that the request's
// Content-Type names (as text for the transport to send as UTF-8 when it
// names none), and the response body comes back decoded into the response text.
//
// The out pointer may be null (the host wants the status only). Once the
// previous response text is released, every way out writes the out pointer:
// the new text, or null when there is none, so that the host never keeps a
// pointer to the released text.
#include "http/HttpStatus.h"
#include "module/CRestClient.h"
#include "module/OperationGuard.h"
#include "module/request/BodyEncoding.h"
#include "module/request/MessageCharset.h"
#include "restclient/StatusCodes.h"
#include "restclient/TextEncoding.h"

namespace RESTClient {

int32_t CRestClient::FinishSend(int32_t sendStatus, HostString& charset, const char16_t** out) {
  if (sendStatus != kStatusSuccess) return sendStatus;
  if (bearer.IsSet() && transport->GetStatusCode() == http::kUnauthorized) {
    return kStatusUnauthorized;
  }
  const uint8_t* body = nullptr;
  uint32_t length = 0;
  const int32_t status = GetResponseBody(&body, &length);
  if (status != kStatusSuccess) return status;
  if (body == nullptr || length == 0) return kStatusSuccess;
  // The request's charset stays in force unless the response names another.
  ReadResponseCharset(*transport, charset);
  const int32_t decoded = response.DecodeText(charset, body, length, out);
  // The text is made: the decompressed bytes are not kept beside it
  // (GetResponseBody undoes the coding again).
  response.FreeDecompressed();
  return decoded;
}

int32_t CRestClient::SendRequestWithBody(const char16_t* method, const char16_t* url,
                                         const char16_t* body, const char16_t** out) noexcept {
  if (!transport) return kStatusFailed;
  response.ReleaseText(out);
  return GuardedOperation([&]() -> int32_t {
    HostString charset;
    ReadRequestCharset(*transport, charset);
    int32_t sendStatus;
    if (!charset.empty()) {
      uint8_t* encodedBytes = nullptr;
      uint32_t length = 0;
      const int32_t encoded = EncodeRequestBody(charset, body, &encodedBytes, &length);
      const HostBlock<uint8_t> bytes(encodedBytes);
      if (encoded != kStatusSuccess) return encoded;
      sendStatus = transport->SendBytes(method, url, bytes.get(), length);
    } else {
      sendStatus = transport->SendText(method, url, body, EncodingUtf8);
    }
    return FinishSend(sendStatus, charset, out);
  });
}

int32_t CRestClient::SendRequestWithoutBody(const char16_t* method, const char16_t* url,
                                            const char16_t** out) noexcept {
  if (!transport) return kStatusFailed;
  response.ReleaseText(out);
  return GuardedOperation([&]() -> int32_t {
    HostString charset;
    return FinishSend(transport->SendNoBody(method, url), charset, out);
  });
}

int32_t CRestClient::SendPostRequest(const char16_t* url, const char16_t* body,
                                     const char16_t** out) noexcept {
  return SendRequestWithBody(u"POST", url, body, out);
}

}  // namespace RESTClient
