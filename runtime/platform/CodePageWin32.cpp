// On Windows the code-page functions are the system's own, called as they
// are: every installed code page converts, code page 0 is the system's ANSI
// code page, and the arguments are checked as Windows checks them.
#include <windows.h>

#include <type_traits>

#include "platform/CodePage.h"

namespace RESTClient::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");
static_assert(std::is_same_v<BOOL, int32_t>, "the default-character flag is a BOOL");

int32_t MultiByteToWideChar(uint32_t codePage, uint32_t flags, const char* bytes, int32_t byteCount,
                            char16_t* units, int32_t unitCapacity) noexcept {
  return ::MultiByteToWideChar(codePage, flags, bytes, byteCount, reinterpret_cast<wchar_t*>(units),
                               unitCapacity);
}

int32_t WideCharToMultiByte(uint32_t codePage, uint32_t flags, const char16_t* units,
                            int32_t unitCount, char* bytes, int32_t byteCapacity,
                            const char* defaultChar, int32_t* usedDefaultChar) noexcept {
  return ::WideCharToMultiByte(codePage, flags, reinterpret_cast<const wchar_t*>(units), unitCount,
                               bytes, byteCapacity, defaultChar, usedDefaultChar);
}

}  // namespace RESTClient::platform
