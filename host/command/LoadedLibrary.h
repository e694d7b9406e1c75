// A shared library loaded at run time by path. The one seam to the
// platform's loader: LoadedLibraryPosix.cpp implements it with dlopen,
// LoadedLibraryWin32.cpp with LoadLibraryExW (the path in UTF-8).
#pragma once

#include <string>

namespace RESTClient::host {

class DynamicLibrary {
 public:
  // Loads the library; loaded() tells whether that worked, loadError() why not.
  explicit DynamicLibrary(const std::string& path);
  // Unloads the library; nothing it handed out may be used afterwards.
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const noexcept { return handle_ != nullptr; }
  const std::string& loadError() const noexcept { return loadError_; }

  // The address of an exported function or object, or null when the library
  // exports no such name.
  void* find(const char* name) const noexcept;

 private:
  void* handle_ = nullptr;
  std::string loadError_;
};

}  // namespace RESTClient::host
