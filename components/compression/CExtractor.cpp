/*
 * Decodes gzip bodies into a buffer that the extractor owns and lends to its caller. Decompress
 * drops the previous output, derives a bound from the input's size and the output limit, and lets
 * DecodeGzip fill the buffer up to it. The pointer handed out therefore holds only until the next
 * Decompress, FreeOutput or ReleaseExtractor.
 */
#include "CExtractor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

#include "CompressionFailure.h"
#include "GzipDecoder.h"
#include "restclient/Export.h"

namespace RESTClient {

namespace {

// The limit from kCompressionOutputLimitVariable, or the default.
uint32_t InitialOutputLimit() noexcept {
  const char* text = std::getenv(kCompressionOutputLimitVariable);
  if (text == nullptr || *text == 0) return kCompressionDefaultOutputLimit;
  uint64_t value = 0;
  for (const char* digit = text; *digit != 0; ++digit) {
    if (*digit < '0' || *digit > '9') return kCompressionDefaultOutputLimit;
    value = value * 10 + static_cast<uint64_t>(*digit - '0');
    // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
    if (value > UINT32_MAX) return kCompressionDefaultOutputLimit;
  }
  return value == 0 ? kCompressionDefaultOutputLimit : static_cast<uint32_t>(value);
}

// The most output `inputLength` bytes may decode to under `outputLimit`
// and the expansion guard; whether the guard is the tighter bound.
struct OutputBound {
  uint32_t bytes;
  bool byExpansion;
};

OutputBound BoundFor(uint32_t inputLength, uint32_t outputLimit) noexcept {
  // Multiplied in 64 bits, as 100 times a large input passes 32. With the default limit of
  // 268,435,456, an input of 1,000,000 bytes is bound by expansion to 100,000,000, and one of
  // 3,000,000 by the limit.
  const uint64_t byExpansion = std::max<uint64_t>(
      kCompressionExpansionFloor, uint64_t{inputLength} * kCompressionMostExpansion);
  if (byExpansion < outputLimit) return {static_cast<uint32_t>(byExpansion), true};
  return {outputLimit, false};
}

}  // namespace

CExtractor::CExtractor(std::unique_ptr<compression::Inflater> inflater) noexcept
    : inflater_(std::move(inflater)), outputLimit_(InitialOutputLimit()) {}

CExtractor* CExtractor::Create() noexcept {
  std::unique_ptr<compression::Inflater> inflater = compression::CreateInflater();
  if (inflater == nullptr) return nullptr;
  return new (std::nothrow) CExtractor(std::move(inflater));
}

void CExtractor::ReleaseExtractor() noexcept {
  // The object comes from new in Create; its pointer and its output are dead after this call.
  delete this;
}

int32_t CExtractor::Decompress(const uint8_t* input, uint32_t inputLength, const uint8_t** output,
                               uint32_t* outputLength, int32_t method) noexcept {
  // The previous output goes first, whatever this call does; the out-values
  // never point at freed bytes, nor at a failed call's partial output.
  FreeOutput();
  if (output != nullptr) *output = nullptr;
  if (outputLength != nullptr) *outputLength = 0;
  if (input == nullptr || output == nullptr || outputLength == nullptr) {
    return kCompressionInvalidArgument;
  }
  if (method != kExtractorGzip) return kCompressionUnsupportedMethod;

  const OutputBound bound = BoundFor(inputLength, outputLimit_);
  output_.Reset(bound.bytes);
  const int32_t result = compression::DecodeGzip(input, inputLength, *inflater_, output_);
  if (result != 1) {
    output_.Release();
    // DecodeGzip knows one bound only, so its "too large" is told apart here by which rule set
    // that bound.
    return result == kCompressionTooLarge && bound.byExpansion ? kCompressionExpansionTooLarge
                                                               : result;
  }
  output_.ShrinkToFit();
  *output = output_.Data();
  *outputLength = static_cast<uint32_t>(output_.Size());  // never above the uint32_t limit
  return 1;
}

int32_t CExtractor::SetOutputLimit(uint32_t bytes) noexcept {
  if (bytes == 0) return kCompressionInvalidArgument;
  // Read at the start of Decompress, so it counts from the next call on and leaves output already
  // held as it is.
  outputLimit_ = bytes;
  return 1;
}

void CExtractor::FreeOutput() noexcept {
  output_.Release();
}

}  // namespace RESTClient

RESTCLIENT_ENTRY RESTClient::IExtractor* RESTCLIENT_CALL CreateExtractor() noexcept {
  return RESTClient::CExtractor::Create();
}
