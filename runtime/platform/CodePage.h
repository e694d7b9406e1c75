// Conversions between UTF-16 and 8-bit text, named after the Windows
// functions they stand in for on Linux (CodePagePosix.cpp). On Windows they
// are those functions themselves (CodePageWin32.cpp): code page 0 is the
// system's ANSI code page, every installed code page converts, and the
// arguments are checked as the system checks them; the module passes flags
// 0 and code pages 0 and 65001 only, and relies on nothing below that the
// system answers otherwise (tests/platform/CodePageArgumentTest.cpp names
// each difference). On Linux two code pages exist:
//   kCodePageAnsi (0): the process locale's charset (nl_langinfo(CODESET) as
//     the host's setlocale left it); where that is plain ASCII (a process
//     that never set a locale), Windows-1252, so that results do not depend
//     on the machine. Characters it cannot represent become '?'; bytes it
//     cannot decode become U+FFFD.
//     Where the charset is UTF-8, code page 0 converts as 65001 does, except
//     that an unpaired surrogate becomes '?' like any other character it
//     cannot represent. Any other charset goes through the system converter.
//   kCodePageUtf8 (65001): UTF-8. Each maximal invalid subsequence decodes to
//     one U+FFFD; an unpaired surrogate encodes as U+FFFD.
// Flags must be 0. As on Windows, a count of -1 means "up to and including
// the NUL", a capacity of 0 asks for the size needed, and 0 is returned on
// failure (unknown code page, flags, a count of 0 or below -1, a null text,
// a negative capacity or a null buffer with a capacity, capacity too small).
// Nothing is written past the capacity.
#pragma once

#include <cstdint>

#include "platform/PlatformExport.h"

namespace RESTClient::platform {

inline constexpr uint32_t kCodePageAnsi = 0;
inline constexpr uint32_t kCodePageUtf8 = 65001;

// Decodes `byteCount` bytes into at most `unitCapacity` UTF-16 code units;
// returns the number of units written (or needed when the capacity is 0).
PLATFORM_API int32_t MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* bytes,
                                         int32_t byteCount, char16_t* units,
                                         int32_t unitCapacity) noexcept;

// Encodes `unitCount` UTF-16 code units into at most `byteCapacity` bytes;
// returns the number of bytes written (or needed when the capacity is 0).
// `defaultChar` replaces the code page's default character '?' when given
// (code page 0 only); `usedDefaultChar`, when given, is set to 1 if any
// character was replaced, else 0, by a call that succeeds (measuring
// included) and left alone by one that fails. Both must be null for code
// page 65001.
PLATFORM_API int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* units,
                                         int32_t unitCount, char* bytes, int32_t byteCapacity,
                                         const char* defaultChar,
                                         int32_t* usedDefaultChar) noexcept;

}  // namespace RESTClient::platform
