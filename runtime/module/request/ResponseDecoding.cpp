// The response's charset and content coding, the extractor that undoes
// gzip, and the body operations GetResponseBody, GetResponseTextAs and
// GetResponseText.
#include "module/request/ResponseDecoding.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "compression/CompressionFailure.h"
#include "module/CRestClient.h"
#include "module/ComponentModules.h"
#include "module/request/ContentTypeCharset.h"
#include "module/text/AnsiText.h"
#include "module/text/AsciiCase.h"
#include "module/text/CharsetConversion.h"
#include "module/text/TextDecoding.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

constexpr char16_t kHostTextCharset[] = u"UTF-16LE";

// Decompression results that never leave the client: they only choose the
// raw bytes.
constexpr int32_t kUnsupportedCoding = -8;
constexpr int32_t kNoCoding = -9;

}  // namespace

int32_t DecodeResponseBody(const WideString& charset, const uint8_t* bytes, uint32_t length,
                           char16_t** text) noexcept {
  if (charset.empty()) {
    return DecodeDetectedText(bytes, length, text) < 0 ? kStatusConversionFailed : kStatusSuccess;
  }
  char* source = ToAnsiText(charset.c_str());
  char* target = ToAnsiText(kHostTextCharset);
  int32_t status = kStatusConversionFailed;
  if (source != nullptr && target != nullptr) {
    uint8_t* converted = nullptr;
    uint32_t convertedLength = 0;
    const int32_t result =
        ConvertCharset(source, target, bytes, length, &converted, &convertedLength);
    if (result == 0 && convertedLength > 0) {
      // The produced bytes are UTF-16LE units already: room for them and a NUL.
      const uint64_t size = static_cast<uint64_t>(convertedLength) + 2;
      auto* decoded = size <= UINT32_MAX
                          ? static_cast<uint8_t*>(ShrAllocate(static_cast<uint32_t>(size)))
                          : nullptr;
      if (decoded != nullptr) {
        std::memset(decoded, 0, static_cast<size_t>(size));
        std::memcpy(decoded, converted, convertedLength);
        *text = reinterpret_cast<char16_t*>(decoded);
        status = kStatusSuccess;
      }
    } else if (result == EILSEQ) {
      status = kStatusInvalidCharset;
    }
    ShrRelease(converted);
  }
  ShrRelease(source);
  ShrRelease(target);
  return status;
}

void CRestClient::GetRequestCharset(WideString& charset) {
  const char16_t* contentType = nullptr;
  transport->FindRequestHeader(u"Content-Type", &contentType);
  if (contentType != nullptr && contentType[0] != 0) ExtractCharset(contentType, charset);
}

void CRestClient::GetResponseCharset(WideString& charset) {
  const char16_t* contentType = nullptr;
  if (transport->FindResponseHeader(u"Content-Type", &contentType) == kStatusSuccess &&
      contentType != nullptr && contentType[0] != 0) {
    ExtractCharset(contentType, charset);
  }
}

bool CRestClient::GetContentEncoding(WideString& coding) {
  coding.clear();
  const char16_t* value = nullptr;
  if (transport->FindResponseHeader(u"Content-Encoding", &value) != kStatusSuccess ||
      value == nullptr || value[0] == 0) {
    return false;
  }
  std::u16string_view trimmed(value);
  while (!trimmed.empty() && trimmed.front() == u' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == u' ') trimmed.remove_suffix(1);
  if (EqualsIgnoringAsciiCase(trimmed, u"identity")) return false;
  coding.assign(trimmed);
  return true;
}

bool CRestClient::LoadExtractor() noexcept {
  if (extractor != nullptr) return true;
  const platform::HMODULE module = LoadCheckedModule(CompressionModule(), kCompressionModuleName);
  const auto createExtractor = FindEntry<CreateExtractorFunction>(module, "CreateExtractor");
  if (createExtractor == nullptr) return false;
  extractor = createExtractor();
  if (extractor == nullptr) return false;
  if (gzipOutputLimit != 0) extractor->SetOutputLimit(gzipOutputLimit);
  return true;
}

int32_t CRestClient::SetGzipOutputLimit(int32_t mebibytes) noexcept {
  if (mebibytes < kGzipOutputLimitLeastMebibytes || mebibytes > kGzipOutputLimitMostMebibytes) {
    return kStatusFailed;
  }
  gzipOutputLimit = static_cast<uint32_t>(mebibytes) << 20;
  // An extractor made earlier takes it from its next Decompress.
  if (extractor != nullptr) extractor->SetOutputLimit(gzipOutputLimit);
  return kStatusSuccess;
}

int32_t CRestClient::DecompressBody(const uint8_t* bytes, uint32_t length,
                                    const WideString& coding) noexcept {
  if (bytes == nullptr) return kStatusDecompressionFailed;
  // An empty body (a HEAD, 204 or 304 answer that names its coding) has
  // nothing to decode.
  if (length == 0) {
    decompressedData = nullptr;
    return kNoCoding;
  }
  if (EqualsIgnoringAsciiCase(coding, u"gzip")) {
    if (!LoadExtractor()) return kStatusDecompressionFailed;
    const int32_t result = extractor->Decompress(bytes, length, &decompressedData,
                                                 &decompressedLength, kExtractorGzip);
    switch (result) {
      case kStatusSuccess:
        return kStatusSuccess;
      case kCompressionTooLarge:
        return kStatusGzipOutputTooLarge;
      case kCompressionExpansionTooLarge:
        return kStatusGzipExpansionTooLarge;
      default:
        return kStatusDecompressionFailed;
    }
  }
  decompressedData = nullptr;
  return coding.empty() || EqualsIgnoringAsciiCase(coding, u"identity") ? kNoCoding
                                                                        : kUnsupportedCoding;
}

void CRestClient::FreeDecompressedData() noexcept {
  if (extractor != nullptr && decompressedData != nullptr) {
    extractor->FreeOutput();
    decompressedData = nullptr;
    decompressedLength = 0;
  }
}

int32_t CRestClient::UndoContentEncoding(const uint8_t*& bytes, uint32_t& length) {
  WideString coding;
  if (!GetContentEncoding(coding)) return kStatusSuccess;
  FreeDecompressedData();
  const int32_t result = DecompressBody(bytes, length, coding);
  switch (result) {
    case kStatusSuccess:
      if (decompressedData != nullptr) {
        bytes = decompressedData;
        length = decompressedLength;
      }
      return kStatusSuccess;
    case kUnsupportedCoding:
    case kNoCoding:
      return kStatusSuccess;
    case kStatusGzipOutputTooLarge:
    case kStatusGzipExpansionTooLarge:
      return result;
    default:
      return kStatusDecompressionFailed;
  }
}

int32_t CRestClient::GetResponseBody(const uint8_t** bytes, uint32_t* length) noexcept {
  // The out pointers are the operation's only result.
  if (!transport || bytes == nullptr || length == nullptr) return kStatusFailed;
  try {
    const uint8_t* body = nullptr;
    uint32_t count = 0;
    const int32_t status = transport->GetResponseBytes(&body, &count);
    if (status != kStatusSuccess) return status;
    const int32_t undone = UndoContentEncoding(body, count);
    if (undone != kStatusSuccess) return undone;
    *bytes = body;
    *length = count;
    return kStatusSuccess;
  } catch (...) {
    return kStatusFailed;
  }
}

int32_t CRestClient::DecodeLastResponse(const char16_t** out, const int32_t* encoding) {
  const uint8_t* body = nullptr;
  uint32_t count = 0;
  const int32_t status = transport->GetResponseBytes(&body, &count);
  if (status != kStatusSuccess) return status;
  const int32_t undone = UndoContentEncoding(body, count);
  if (undone != kStatusSuccess) return undone;
  // From here on the host's pointer to the previous text is written, also
  // when no new text comes of it.
  ReleaseResponseText(out);
  int32_t units = -1;
  if (encoding != nullptr) {
    units = DecodeText(body, count, *encoding, &responseText);
  } else if (body != nullptr) {
    units = DecodeDetectedText(body, count, &responseText);
  }
  int32_t result = kStatusFailed;
  if (units > 0) {
    *out = responseText;
    result = kStatusSuccess;
  }
  FreeDecompressedData();
  return result;
}

int32_t CRestClient::GetResponseTextAs(const char16_t** out, int32_t encoding) noexcept {
  // The text is the operation's only result: without a place for it the
  // previous text is kept and nothing is decoded.
  if (!transport || out == nullptr) return kStatusFailed;
  try {
    return DecodeLastResponse(out, &encoding);
  } catch (...) {
    return kStatusFailed;
  }
}

int32_t CRestClient::GetResponseText(const char16_t** out) noexcept {
  if (!transport || out == nullptr) return kStatusFailed;
  try {
    return DecodeLastResponse(out, nullptr);
  } catch (...) {
    return kStatusFailed;
  }
}

}  // namespace RESTClient
