// Milliseconds of a monotonic clock, wrapping at 2^32: on Linux a stand-in
// for the Windows function, on Windows that function itself.
#pragma once

#include <cstdint>

#include "platform/PlatformExport.h"

namespace RESTClient::platform {

PLATFORM_API uint32_t GetTickCount() noexcept;

// Replaces the clock behind GetTickCount (tests); null restores the real one.
using TickSource = uint32_t (*)();
PLATFORM_API void SetTickSource(TickSource source) noexcept;

}  // namespace RESTClient::platform
