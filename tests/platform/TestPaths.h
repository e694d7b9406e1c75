// Where the loader tests' modules lie (see CMakeLists.txt): the "beside"
// directory with the caller library and one build of the test module, and
// the "searchpath" directory with another. On Linux the build names them by
// absolute path. On Windows it names them relative to the test program's
// directory, which is known only at run time (the build's own paths are the
// cross-compiling machine's).
#pragma once

#include <string>
#include <string_view>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace RESTClient::platform::testing {

// The paths of the build tree are ASCII.
inline std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

inline std::u16string InBuildTree(std::string_view path) {
#if defined(_WIN32)
  wchar_t program[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::u16string directory(reinterpret_cast<const char16_t*>(program), length);
  directory.resize(directory.find_last_of(u'\\'));
  std::u16string relative = Widen(path);
  for (char16_t& unit : relative) {
    if (unit == u'/') unit = u'\\';
  }
  return directory + u'\\' + relative;
#else
  return Widen(path);
#endif
}

inline std::u16string BesideDirectory() {
  return InBuildTree(PLATFORM_TEST_BESIDE_DIR);
}

inline std::u16string CallerLibraryPath() {
  return InBuildTree(PLATFORM_TEST_CALLER_LIBRARY);
}

inline std::u16string SearchPathDirectory() {
  return InBuildTree(PLATFORM_TEST_SEARCH_PATH_DIR);
}

inline std::string Narrow(std::u16string_view ascii) {
  return std::string(ascii.begin(), ascii.end());
}

}  // namespace RESTClient::platform::testing
