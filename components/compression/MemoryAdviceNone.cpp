/*
 * Ignores the block, so callers need no platform check of their own.
 */
#include "MemoryAdvice.h"

namespace RESTClient::compression {

void AdviseLargeBlock(uint8_t*, size_t) noexcept {}

}  // namespace RESTClient::compression
