// An entry point of a built library, loaded the way the module loads its
// components: by path (dlopen, LoadLibraryW), then by name (dlsym,
// GetProcAddress). The library stays loaded until the process ends. A
// failure is reported as a test failure and gives null.
#pragma once

namespace RESTClient::test {

// The address of `entry` in the library at `path`, or null.
void* LoadLibraryEntryAddress(const char* path, const char* entry);

template <class Function>
Function LoadLibraryEntry(const char* path, const char* entry) {
  return reinterpret_cast<Function>(LoadLibraryEntryAddress(path, entry));
}

}  // namespace RESTClient::test
