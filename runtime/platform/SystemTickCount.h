// The clock behind GetTickCount when no test source is installed: a
// monotonic millisecond clock truncated to 32 bits (SystemTickCountPosix.cpp)
// on Linux, the system's own GetTickCount on Windows
// (SystemTickCountWin32.cpp).
#pragma once

#include <cstdint>

namespace RESTClient::platform {

uint32_t SystemTickCount() noexcept;

}  // namespace RESTClient::platform
