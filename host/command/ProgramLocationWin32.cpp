/*
 * Finds the program's folder by asking Windows for the executable's full name, with growing
 * buffers, and cutting off the file name.
 */
#include <windows.h>

#include <vector>

#include "ProgramLocation.h"
#include "Utf8.h"

namespace RESTClient::host {

std::optional<std::string> ProgramDirectory() {
  // Long paths: a bigger buffer while the name does not fit.
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<wchar_t> path(size);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return std::nullopt;
    // A name that does not fit is cut and reported with the length `size`.
    if (length >= size) continue;
    const std::u16string program(path.data(), path.data() + length);
    const size_t separator = program.find_last_of(u"\\/");
    if (separator == std::u16string::npos) return std::nullopt;
    return Utf8FromUtf16(program.substr(0, separator));
  }
  // Reached when even 16640 units, the last doubling of 260 within the bound, were too few.
  return std::nullopt;
}

}  // namespace RESTClient::host
