// Bytes from the system's random source, for secrets: getrandom on Linux
// (RandomBytesLinux.cpp), BCryptGenRandom on Windows (RandomBytesWin32.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace RESTClient::sampleserver {

// Fills all `count` bytes; throws std::runtime_error when the source fails.
void FillRandom(uint8_t* bytes, size_t count);

}  // namespace RESTClient::sampleserver
