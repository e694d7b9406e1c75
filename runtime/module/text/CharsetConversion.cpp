// ConvertCharset: the module's sizes and statuses around the platform's
// conversion between named charsets, which follows GNU libiconv's
// "//IGNORE" (invalid input skipped, unconvertible characters left out).
#include "module/text/CharsetConversion.h"

#include <cerrno>
#include <cstring>

#include "module/ZeroedBlock.h"
#include "platform/CharsetConverter.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {

constexpr char kIgnoreSuffix[] = "//IGNORE";

int32_t ErrorNumber(platform::CharsetConversion result) {
  switch (result) {
    case platform::CharsetConversion::kConverted:
      return 0;
    case platform::CharsetConversion::kUnknownCharset:
      return EILSEQ;
    case platform::CharsetConversion::kIncompleteInput:
      return EINVAL;
    case platform::CharsetConversion::kOutputFull:
      return E2BIG;
    case platform::CharsetConversion::kFailed:
      break;
  }
  return -1;
}

}  // namespace

int32_t ConvertCharset(const char* sourceCharset, const char* targetCharset, const uint8_t* input,
                       uint32_t inputLength, uint8_t** output, uint32_t* outputLength) noexcept {
  if (input == nullptr || inputLength == 0) return -1;
  if (sourceCharset == nullptr || targetCharset == nullptr) return -1;
  if (std::strlen(targetCharset) + sizeof(kIgnoreSuffix) > kConverterSpecificationSize) {
    return -1;
  }
  if (inputLength > (UINT32_MAX - 1) / 5) return -1;
  const uint32_t capacity = 5 * inputLength + 1;
  // Zero from the start: the runtime leaves fresh pages as they are, so only
  // the pages the conversion writes are ever touched.
  auto* buffer = static_cast<uint8_t*>(AllocateZeroedBlock(capacity));
  if (buffer == nullptr) return -1;

  size_t produced = 0;
  const int32_t status = ErrorNumber(platform::ConvertCharsetBytes(
      sourceCharset, targetCharset, input, inputLength, buffer, capacity, &produced));
  if (status != 0) {
    ShrRelease(buffer);
    return status;
  }
  *output = buffer;
  *outputLength = static_cast<uint32_t>(produced);
  return 0;
}

}  // namespace RESTClient
