/*
 * Brings the host's text into little-endian byte order where needed and has ConvertBody encode it
 * with one zero byte behind the result.
 */
#include "module/request/BodyEncoding.h"

#include <bit>

#include "module/HostMemory.h"
#include "module/request/BodyConversion.h"
#include "restclient/SharedRuntime.h"
#include "restclient/StatusCodes.h"

namespace RESTClient {
namespace {

constexpr char16_t kHostTextCharset[] = u"UTF-16LE";

}  // namespace

int32_t EncodeRequestBody(const HostString& charset, const char16_t* body, uint8_t** bytes,
                          uint32_t* length) noexcept {
  const size_t units = TextLength(body);
  if (units == 0) return kStatusSuccess;
  // The limit is 2147483647 units: they make 4294967294 bytes, so byteCount + 1 below still fits
  // in 32 bits.
  if (units > (UINT32_MAX - 1) / 2) return kStatusConversionFailed;
  const uint32_t byteCount = static_cast<uint32_t>(units * 2);
  // The host's text is UTF-16LE already where the machine is little-endian;
  // elsewhere it is copied into that byte order first.
  uint8_t* reordered = nullptr;
  const uint8_t* input = reinterpret_cast<const uint8_t*>(body);
  if constexpr (std::endian::native != std::endian::little) {
    reordered = static_cast<uint8_t*>(ShrAllocate(byteCount + 1));
    if (reordered == nullptr) return kStatusConversionFailed;
    for (size_t i = 0; i < units; ++i) {
      // Low byte first, whatever the machine's order: 0x20AC becomes AC 20.
      reordered[2 * i] = static_cast<uint8_t>(body[i] & 0xFF);
      reordered[2 * i + 1] = static_cast<uint8_t>(body[i] >> 8);
    }
    reordered[byteCount] = 0;
    input = reordered;
  }

  const int32_t status =
      ConvertBody(kHostTextCharset, charset.c_str(), input, byteCount, 1, bytes, length);
  // Released only now, since `input` may point into this block during the conversion; it is still
  // null on a little-endian machine.
  ShrRelease(reordered);
  return status;
}

}  // namespace RESTClient
