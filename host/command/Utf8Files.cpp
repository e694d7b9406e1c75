/*
 * Opens files by UTF-8 name: on Windows name and mode are both widened for _wfopen, elsewhere the
 * bytes go to fopen unchanged.
 */
#include "Utf8Files.h"

#include <cstring>

namespace RESTClient::host {

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

FilePointer OpenFile(const std::string& path, const char* mode) {
#if defined(_WIN32)
  const std::wstring wideMode(mode, mode + std::strlen(mode));
  return FilePointer(_wfopen(PathFromUtf8(path).c_str(), wideMode.c_str()));
#else
  return FilePointer(std::fopen(path.c_str(), mode));
#endif
}

}  // namespace RESTClient::host
