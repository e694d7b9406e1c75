// Windows-1252, the ANSI code page of a process whose locale is plain ASCII.
// Every byte decodes: 0x80-0x9F hold the typographic characters of the code
// page, and its five unassigned bytes (81 8D 8F 90 9D) stand for the C1
// controls of the same value, as on Windows, so that they round-trip.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/TextOutput.h"

namespace RESTClient::platform {

void DecodeWindows1252(const uint8_t* bytes, size_t byteCount,
                       TextOutput<char16_t>& output) noexcept;

// A character outside the code page becomes `defaultChar`, one per character
// (a surrogate pair is one character), and sets `*replaced`.
void EncodeWindows1252(const char16_t* units, size_t unitCount, char defaultChar,
                       TextOutput<char>& output, bool* replaced) noexcept;

}  // namespace RESTClient::platform
