// An entry point of a built library, loaded the way the module loads its
// components: by path (dlopen, LoadLibraryW), then by name (dlsym,
// GetProcAddress). The library stays loaded until the process ends. A
// failure is reported as a test failure and gives null.
#pragma once

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <string>
#else
#include <dlfcn.h>
#endif

namespace RESTClient::test {

template <class Function>
Function LoadLibraryEntry(const char* path, const char* entry) {
#if defined(_WIN32)
  // Test paths are ASCII (the build directory).
  const std::wstring widePath(path, path + std::char_traits<char>::length(path));
  HMODULE library = LoadLibraryW(widePath.c_str());
  if (library == nullptr) {
    ADD_FAILURE() << "LoadLibraryW " << path << ": error " << GetLastError();
    return nullptr;
  }
  auto function =
      reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, entry)));
#else
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
    return nullptr;
  }
  auto function = reinterpret_cast<Function>(dlsym(library, entry));
#endif
  if (function == nullptr) ADD_FAILURE() << path << " has no entry " << entry;
  return function;
}

}  // namespace RESTClient::test
