// The default search path, tried after the caller's directory. The
// "searchpath" directory holds a second build of the test module (origin 2);
// the caller library's own directory holds the first (origin 1). On Linux
// this program runs with LD_LIBRARY_PATH set to it; on Windows, whose loader
// reads PATH at every search, the program puts it on PATH itself.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "TestPaths.h"
#include "platform/Loader.h"

namespace RESTClient::platform {
namespace {

using LoadFunction = HMODULE (*)(const char16_t*) noexcept;
using CallerLoad = HMODULE (*)(LoadFunction, const char16_t*);
using IntFunction = int32_t (*)();

#if defined(_WIN32)
class SearchPathEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const std::u16string directory = testing::SearchPathDirectory();
    ASSERT_NE(SetEnvironmentVariableW(L"PATH", reinterpret_cast<const wchar_t*>(directory.c_str())),
              FALSE);
  }
};
[[maybe_unused]] const auto* const kSearchPath =
    ::testing::AddGlobalTestEnvironment(new SearchPathEnvironment);
#endif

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
  const HMODULE caller = LoadLibraryW(testing::CallerLibraryPath().c_str());
  ASSERT_NE(caller, nullptr);
  const auto callerLoad =
      reinterpret_cast<CallerLoad>(GetProcAddress(caller, "PlatformLoaderCallerLoad"));
  ASSERT_NE(callerLoad, nullptr);

  const HMODULE beside = callerLoad(&LoadLibraryW, kModuleName);
  const HMODULE searched = LoadLibraryW(kModuleName);
  ASSERT_NE(beside, nullptr);
  ASSERT_NE(searched, nullptr);
  EXPECT_EQ(Origin(beside), 1);
#if defined(_WIN32)
  // The standard search of Windows first takes a loaded module of the name,
  // wherever it lies.
  EXPECT_EQ(searched, beside) << "the module already loaded";
#else
  EXPECT_EQ(Origin(searched), 2);
  EXPECT_NE(beside, searched) << "two files are two modules";
#endif

  EXPECT_NE(FreeLibrary(beside), 0);
  EXPECT_NE(FreeLibrary(searched), 0);
  EXPECT_NE(FreeLibrary(caller), 0);
}

}  // namespace
}  // namespace RESTClient::platform
