/*
 * Satisfies callers of AdviseLargeBlock without touching the block they pass.
 */
#include "memory/MemoryAdvice.h"

namespace RESTClient::memory {

void AdviseLargeBlock(void*, size_t) noexcept {}

}  // namespace RESTClient::memory
