#include "module/request/ResponseBody.h"

#include <string_view>

#include "compression/CompressionFailure.h"
#include "module/ComponentModules.h"
#include "module/request/ResponseDecoding.h"
#include "module/text/TextDecoding.h"
#include "restclient/GzipOutputLimit.h"
#include "restclient/StatusCodes.h"
#include "text/AsciiCase.h"
#include "text/Blanks.h"

namespace RESTClient {
namespace {

// Decompression results that never leave the client: they only choose the
// raw bytes.
constexpr int32_t kUnsupportedCoding = -8;
constexpr int32_t kNoCoding = -9;

// The response's content coding, trimmed; false when it names none or
// "identity".
bool GetContentEncoding(IHttpClient& transport, HostString& coding) {
  coding.clear();
  const char16_t* value = nullptr;
  if (transport.FindResponseHeader(u"Content-Encoding", &value) != kStatusSuccess ||
      value == nullptr || value[0] == 0) {
    return false;
  }
  // Spaces only: a tab stays part of the coding, which then names none known.
  const std::u16string_view trimmed = text::TrimSpaces(value);
  if (text::EqualsIgnoringAsciiCase(trimmed, u"identity")) return false;
  coding.assign(trimmed);
  return true;
}

}  // namespace

bool ResponseBody::LoadExtractor() noexcept {
  if (extractor_) return true;
  const platform::HMODULE module = LoadCheckedModule(CompressionModule(), kCompressionModuleName);
  const auto createExtractor = FindEntry<CreateExtractorFunction>(module, "CreateExtractor");
  if (createExtractor == nullptr) return false;
  extractor_.reset(createExtractor());
  if (!extractor_) return false;
  if (gzipOutputLimit_ != 0) extractor_->SetOutputLimit(gzipOutputLimit_);
  return true;
}

int32_t ResponseBody::SetGzipOutputLimit(int32_t mebibytes) noexcept {
  if (mebibytes < kGzipOutputLimitLeastMebibytes || mebibytes > kGzipOutputLimitMostMebibytes) {
    return kStatusFailed;
  }
  gzipOutputLimit_ = static_cast<uint32_t>(mebibytes) << 20;
  // An extractor made earlier takes it from its next Decompress.
  if (extractor_) extractor_->SetOutputLimit(gzipOutputLimit_);
  return kStatusSuccess;
}

int32_t ResponseBody::Decompress(const uint8_t* bytes, uint32_t length,
                                 const HostString& coding) noexcept {
  if (bytes == nullptr) return kStatusDecompressionFailed;
  // An empty body (a HEAD, 204 or 304 answer that names its coding) has
  // nothing to decode.
  if (length == 0) return kNoCoding;
  if (text::EqualsIgnoringAsciiCase(coding, u"gzip")) {
    if (!LoadExtractor()) return kStatusDecompressionFailed;
    switch (decompressed_.Decompress(*extractor_, bytes, length, kExtractorGzip)) {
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
  return coding.empty() || text::EqualsIgnoringAsciiCase(coding, u"identity") ? kNoCoding
                                                                              : kUnsupportedCoding;
}

int32_t ResponseBody::UndoContentEncoding(IHttpClient& transport, const uint8_t*& bytes,
                                          uint32_t& length) {
  HostString coding;
  if (!GetContentEncoding(transport, coding)) return kStatusSuccess;
  decompressed_.Free();
  const int32_t result = Decompress(bytes, length, coding);
  switch (result) {
    case kStatusSuccess:
      if (decompressed_.data() != nullptr) {
        bytes = decompressed_.data();
        length = decompressed_.length();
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

int32_t ResponseBody::Read(IHttpClient& transport, const uint8_t*& bytes, uint32_t& length) {
  const int32_t status = transport.GetResponseBytes(&bytes, &length);
  if (status != kStatusSuccess) return status;
  return UndoContentEncoding(transport, bytes, length);
}

void ResponseBody::ReleaseText(const char16_t** out) noexcept {
  text_.reset();
  if (out != nullptr) *out = nullptr;
}

int32_t ResponseBody::DecodeText(const HostString& charset, const uint8_t* bytes, uint32_t length,
                                 const char16_t** out) noexcept {
  // No host can reach a text that it gave no place for (GetResponseText
  // decodes anew): only the status is wanted.
  if (out == nullptr) {
    text_.reset();
    return CheckResponseBody(charset, bytes, length);
  }
  char16_t* text = nullptr;
  const int32_t decoded = DecodeResponseBody(charset, bytes, length, &text);
  text_.reset(text);
  if (out != nullptr) *out = text_.get();
  return decoded;
}

int32_t ResponseBody::DecodeLast(IHttpClient& transport, const char16_t** out,
                                 const int32_t* encoding) {
  const uint8_t* body = nullptr;
  uint32_t count = 0;
  const int32_t status = Read(transport, body, count);
  if (status != kStatusSuccess) return status;
  // From here on the host's pointer to the previous text is written, also
  // when no new text comes of it.
  ReleaseText(out);
  char16_t* text = nullptr;
  int32_t units = -1;
  if (encoding != nullptr) {
    units = RESTClient::DecodeText(body, count, *encoding, &text);
  } else if (body != nullptr) {
    units = DecodeDetectedText(body, count, &text);
  }
  text_.reset(text);
  int32_t result = kStatusFailed;
  if (units > 0) {
    *out = text_.get();
    result = kStatusSuccess;
  }
  FreeDecompressed();
  return result;
}

}  // namespace RESTClient
