/*
 * Fills the buffer from the system's preferred generator, piece by piece.
 */
#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <algorithm>
#include <stdexcept>

#include "RandomBytes.h"

namespace RESTClient::sampleserver {

void FillRandom(uint8_t* bytes, size_t count) {
  while (count > 0) {
    // At most 1 MiB a call, so that the cast to the 32-bit ULONG loses nothing.
    const ULONG chunk = static_cast<ULONG>(std::min<size_t>(count, 1 << 20));
    // Zero is success; the flag requires the null algorithm handle.
    if (BCryptGenRandom(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
      throw std::runtime_error("BCryptGenRandom failed");
    }
    bytes += chunk;
    count -= chunk;
  }
}

}  // namespace RESTClient::sampleserver
