/*
 * Loads a shared library and looks up one symbol with the platform's own calls, recording a failed
 * step as a test failure instead of throwing.
 */
#include "LibraryEntry.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>

#include <string>
#else
#include <dlfcn.h>
#endif

namespace RESTClient::test {

void* LoadLibraryEntryAddress(const char* path, const char* entry) {
#if defined(_WIN32)
  // Test paths are ASCII (the build directory).
  const std::wstring widePath(path, path + std::char_traits<char>::length(path));
  HMODULE library = LoadLibraryW(widePath.c_str());
  if (library == nullptr) {
    ADD_FAILURE() << "LoadLibraryW " << path << ": error " << GetLastError();
    return nullptr;
  }
  void* address = reinterpret_cast<void*>(GetProcAddress(library, entry));
#else
  // RTLD_NOW resolves undefined symbols here, so a missing one fails this call and not a later
  // one; RTLD_LOCAL keeps the library's symbols from resolving those of others.
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
    return nullptr;
  }
  void* address = dlsym(library, entry);
#endif
  if (address == nullptr) ADD_FAILURE() << path << " has no entry " << entry;
  return address;
}

}  // namespace RESTClient::test
