/*
 * Converts in two steps: the converter hands back a block of its own, and its bytes are then
 * copied into a second block with room for the trailing zeros. The status starts as a failure and
 * becomes success only after that copy, and the temporary blocks are released on the way out in
 * either case.
 */
#include "module/request/BodyConversion.h"

#include <cerrno>
#include <cstring>

#include "module/text/AnsiText.h"
#include "module/text/CharsetConversion.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {

int32_t ConvertBody(const char16_t* sourceCharset, const char16_t* targetCharset,
                    const uint8_t* input, uint32_t length, uint32_t zeroBytes, uint8_t** output,
                    uint32_t* outputLength) noexcept {
  char* source = ToAnsiText(sourceCharset);
  char* target = ToAnsiText(targetCharset);
  int32_t status = kStatusConversionFailed;
  if (source != nullptr && target != nullptr) {
    uint8_t* converted = nullptr;
    uint32_t convertedLength = 0;
    const int32_t result =
        ConvertCharset(source, target, input, length, &converted, &convertedLength);
    if (result == 0 && convertedLength > 0) {
      // Added in 64 bits because the sum can wrap in 32: 4294967295 + 1 would ask for 0 bytes.
      const uint64_t size = uint64_t{convertedLength} + zeroBytes;
      auto* copy = size <= UINT32_MAX
                       ? static_cast<uint8_t*>(ShrAllocate(static_cast<uint32_t>(size)))
                       : nullptr;
      if (copy != nullptr) {
        std::memcpy(copy, converted, convertedLength);
        // These zeros are not counted in the reported length.
        std::memset(copy + convertedLength, 0, zeroBytes);
        *output = copy;
        *outputLength = convertedLength;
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

}  // namespace RESTClient
