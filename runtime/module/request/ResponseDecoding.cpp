// Response bodies decoded into text, and the body operations
// GetResponseBody, GetResponseTextAs and GetResponseText (over the
// client's ResponseBody).
#include "module/request/ResponseDecoding.h"
#include "module/OperationGuard.h"

#include <cerrno>
#include <cstring>

#include "module/CRestClient.h"
#include "module/request/BodyConversion.h"
#include "module/text/AnsiText.h"
#include "module/text/TextDecoding.h"
#include "platform/CharsetConverter.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {
constexpr char16_t kHostTextCharset[] = u"UTF-16LE";

// Whether the conversion to the host's text would read `charset` as UTF-8
// (the name narrowed as ConvertBody narrows it). A short ASCII name, what
// every response declares, narrows to the same bytes in any ANSI charset:
// it is narrowed on the stack, without a block or a code-page lookup.
bool NamesUtf8(const HostString& charset) noexcept {
  char ascii[32];
  if (charset.size() < sizeof(ascii)) {
    size_t i = 0;
    for (; i < charset.size() && charset[i] != 0 && charset[i] < 0x80; ++i) {
      ascii[i] = static_cast<char>(charset[i]);
    }
    if (i == charset.size()) {
      ascii[i] = 0;
      return platform::IsUtf8Charset(ascii);
    }
  }
  char* name = ToAnsiText(charset.c_str());
  const bool utf8 = name != nullptr && platform::IsUtf8Charset(name);
  ShrRelease(name);
  return utf8;
}

// What ConvertBody to UTF-16LE gives for a UTF-8 body, decoded straight into
// the text's block: one unit per byte is room enough.
int32_t DecodeUtf8Body(const uint8_t* bytes, uint32_t length, char16_t** text) noexcept {
  if (bytes == nullptr || length == 0) return kStatusConversionFailed;
  const uint64_t size = (uint64_t{length} + 1) * sizeof(char16_t);
  auto* units = size <= UINT32_MAX
                    ? static_cast<char16_t*>(ShrAllocate(static_cast<uint32_t>(size)))
                    : nullptr;
  if (units == nullptr) return kStatusConversionFailed;
  size_t count = 0;
  if (platform::ConvertUtf8ToUtf16(bytes, length, units, &count) !=
          platform::CharsetConversion::kConverted ||
      count == 0) {
    ShrRelease(units);
    return kStatusConversionFailed;
  }
  units[count] = 0;
  *text = units;
  return kStatusSuccess;
}

// DecodeUtf8Body's status, found without making the text.
int32_t CheckUtf8Body(const uint8_t* bytes, uint32_t length) noexcept {
  if (bytes == nullptr || length == 0) return kStatusConversionFailed;
  if ((uint64_t{length} + 1) * sizeof(char16_t) > UINT32_MAX) return kStatusConversionFailed;
  size_t count = 0;
  return platform::ConvertUtf8ToUtf16(bytes, length, nullptr, &count) ==
                     platform::CharsetConversion::kConverted &&
                 count > 0
             ? kStatusSuccess
             : kStatusConversionFailed;
}

}  // namespace

int32_t CheckResponseBody(const HostString& charset, const uint8_t* bytes,
                          uint32_t length) noexcept {
  if (charset.empty()) {
    return DetectedTextDecodes(bytes, length) ? kStatusSuccess : kStatusConversionFailed;
  }
  if (NamesUtf8(charset)) return CheckUtf8Body(bytes, length);
  char16_t* text = nullptr;
  const int32_t status = DecodeResponseBody(charset, bytes, length, &text);
  ShrRelease(text);
  return status;
}

int32_t DecodeResponseBody(const HostString& charset, const uint8_t* bytes, uint32_t length,
                           char16_t** text) noexcept {
  if (charset.empty()) {
    return DecodeDetectedText(bytes, length, text) < 0 ? kStatusConversionFailed : kStatusSuccess;
  }
  if (NamesUtf8(charset)) return DecodeUtf8Body(bytes, length, text);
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
