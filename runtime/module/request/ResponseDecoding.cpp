// Response bodies decoded into text, and the body operations
// GetResponseBody, GetResponseTextAs and GetResponseText (over the
// client's ResponseBody).
#include "module/request/ResponseDecoding.h"
#include "module/OperationGuard.h"

#include <cerrno>
#include <cstring>

#include "module/CRestClient.h"
#include "module/request/BodyConversion.h"
#include "module/text/TextDecoding.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {
constexpr char16_t kHostTextCharset[] = u"UTF-16LE";
}  // namespace

int32_t DecodeResponseBody(const HostString& charset, const uint8_t* bytes, uint32_t length,
                           char16_t** text) noexcept {
  if (charset.empty()) {
    return DecodeDetectedText(bytes, length, text) < 0 ? kStatusConversionFailed : kStatusSuccess;
  }
  // The produced bytes are UTF-16LE units already: they and a NUL unit.
  uint8_t* decoded = nullptr;
  uint32_t decodedLength = 0;
  const int32_t status =
      ConvertBody(charset.c_str(), kHostTextCharset, bytes, length, 2, &decoded, &decodedLength);
  if (status == kStatusSuccess) *text = reinterpret_cast<char16_t*>(decoded);
  return status;
}

int32_t CRestClient::GetResponseBody(const uint8_t** bytes, uint32_t* length) noexcept {
  // The out pointers are the operation's only result.
  if (!transport || bytes == nullptr || length == nullptr) return kStatusFailed;
  return GuardedOperation([&]() -> int32_t {
    const uint8_t* body = nullptr;
    uint32_t count = 0;
    const int32_t status = response.Read(*transport, body, count);
    if (status != kStatusSuccess) return status;
    *bytes = body;
    *length = count;
    return kStatusSuccess;
  });
}

int32_t CRestClient::GetResponseTextAs(const char16_t** out, int32_t encoding) noexcept {
  // The text is the operation's only result: without a place for it the
  // previous text is kept and nothing is decoded.
  if (!transport || out == nullptr) return kStatusFailed;
  return GuardedOperation(
      [&]() -> int32_t { return response.DecodeLast(*transport, out, &encoding); });
}

int32_t CRestClient::GetResponseText(const char16_t** out) noexcept {
  if (!transport || out == nullptr) return kStatusFailed;
  return GuardedOperation(
      [&]() -> int32_t { return response.DecodeLast(*transport, out, nullptr); });
}

}  // namespace RESTClient
