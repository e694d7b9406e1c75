// An entry point of a built library, loaded the way the module loads its
// components: by path with dlopen, then dlsym. The library stays loaded
// until the process ends. A failure is reported as a test failure and gives
// null.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace RESTClient::test {

template <class Function>
Function LoadLibraryEntry(const char* path, const char* entry) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    ADD_FAILURE() << "dlopen " << path << ": " << dlerror();
    return nullptr;
  }
  auto function = reinterpret_cast<Function>(dlsym(library, entry));
  if (function == nullptr) ADD_FAILURE() << path << " has no entry " << entry;
  return function;
}

}  // namespace RESTClient::test
