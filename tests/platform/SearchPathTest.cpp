// The default search path, tried after the caller's directory. This program
// runs with LD_LIBRARY_PATH set to the "searchpath" directory, which holds a
// second build of the test module (origin 2); the caller library's own
// directory holds the first (origin 1).
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/Loader.h"

namespace RESTClient::platform {
namespace {

using CallerLoad = HMODULE (*)(const char16_t*);
using IntFunction = int32_t (*)();

constexpr char16_t kModuleName[] = u"platformtestmodule.dll";

int32_t Origin(HMODULE module) {
  const auto function =
      reinterpret_cast<IntFunction>(GetProcAddress(module, "PlatformTestModuleOrigin"));
  return function != nullptr ? function() : -1;
}

TEST(SearchPath, IsUsedWhenTheCallersDirectoryLacksTheModule) {
  const HMODULE module = LoadLibraryW(kModuleName);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(Origin(module), 2);
  EXPECT_NE(FreeLibrary(module), 0);
}

TEST(SearchPath, ComesAfterTheCallersDirectory) {
  const std::string_view callerPath = PLATFORM_TEST_CALLER_LIBRARY;
  const HMODULE caller = LoadLibraryW(std::u16string(callerPath.begin(), callerPath.end()).c_str());
  ASSERT_NE(caller, nullptr);
  const auto callerLoad =
      reinterpret_cast<CallerLoad>(GetProcAddress(caller, "PlatformLoaderCallerLoad"));
  ASSERT_NE(callerLoad, nullptr);

  const HMODULE beside = callerLoad(kModuleName);
  const HMODULE searched = LoadLibraryW(kModuleName);
  ASSERT_NE(beside, nullptr);
  ASSERT_NE(searched, nullptr);
  EXPECT_EQ(Origin(beside), 1);
  EXPECT_EQ(Origin(searched), 2);
  EXPECT_NE(beside, searched) << "two files are two modules";

  EXPECT_NE(FreeLibrary(beside), 0);
  EXPECT_NE(FreeLibrary(searched), 0);
  EXPECT_NE(FreeLibrary(caller), 0);
}

}  // namespace
}  // namespace RESTClient::platform
