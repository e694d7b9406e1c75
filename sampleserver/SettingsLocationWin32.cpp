#include <windows.h>

#include <filesystem>
#include <vector>

#include "SettingsLocation.h"

namespace RESTClient::sampleserver {

std::string DefaultSettingsPath() {
  for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
    std::vector<wchar_t> path(size);
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) break;
    if (length >= size) continue;  // cut short: a bigger buffer
    const std::filesystem::path program(std::wstring(path.data(), length));
    // The settings file is opened by a narrow name, as the arguments come.
    return (program.parent_path() / kSettingsFileName).string();
  }
  return kSettingsFileName;
}

}  // namespace RESTClient::sampleserver
