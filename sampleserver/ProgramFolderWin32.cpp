/*
 * Finds the folder from the executable's own path, retrying with a doubled buffer while the path
 * is cut short.
 */
#include <windows.h>

#include <string>
#include <vector>

#include "ProgramFolder.h"

namespace RESTClient::sampleserver {

std::optional<std::filesystem::path> ProgramFolder() {
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<wchar_t> path(size);
    // A null module stands for the executable of the process.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) break;
    if (length >= size) continue;  // cut short: a bigger buffer
    return std::filesystem::path(std::wstring(path.data(), length)).parent_path();
  }
  return std::nullopt;
}

}  // namespace RESTClient::sampleserver
