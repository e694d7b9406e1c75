// Modules loaded from files. A caller library in the "beside" directory (see
// CMakeLists.txt) loads on the tests' behalf, so that "the caller's
// directory" is a directory of its own, apart from the test program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Loader.h"

namespace RESTClient::platform {
namespace {

using CallerLoad = HMODULE (*)(const char16_t*);
using IntFunction = int32_t (*)();

constexpr char16_t kModuleName[] = u"platformtestmodule.dll";

// The paths of the build tree are ASCII.
std::u16string Widen(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

int32_t CallExport(HMODULE module, const char* name) {
  const auto function = reinterpret_cast<IntFunction>(GetProcAddress(module, name));
  return function != nullptr ? function() : -1;
}

int32_t FakeOrigin() {
  return 99;
}

class FileModule : public ::testing::Test {
 protected:
  void SetUp() override {
    caller_ = LoadLibraryW(Widen(PLATFORM_TEST_CALLER_LIBRARY).c_str());
    ASSERT_NE(caller_, nullptr) << PLATFORM_TEST_CALLER_LIBRARY;
    callerLoad_ = reinterpret_cast<CallerLoad>(GetProcAddress(caller_, "PlatformLoaderCallerLoad"));
    ASSERT_NE(callerLoad_, nullptr);
  }
  void TearDown() override {
    if (caller_ != nullptr) {
      EXPECT_NE(FreeLibrary(caller_), 0);
    }
  }

  // LoadLibraryW as called by the library in the "beside" directory.
  HMODULE LoadFromCaller(const char16_t* fileName) const { return callerLoad_(fileName); }

 private:
  HMODULE caller_ = nullptr;
  CallerLoad callerLoad_ = nullptr;
};

TEST_F(FileModule, IsFoundInTheCallersDirectory) {
  const HMODULE module = LoadFromCaller(kModuleName);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CallExport(module, "PlatformTestModuleOrigin"), 1);
  EXPECT_NE(FreeLibrary(module), 0);
}

TEST_F(FileModule, IsNotFoundBesideADifferentCaller) {
  // The test program lies in another directory, and the module is on no
  // search path of this process.
  EXPECT_EQ(LoadLibraryW(kModuleName), nullptr);
}

TEST_F(FileModule, IsFoundBesideTheProgramWhenTheProgramCalls) {
  // A third build of the module lies beside the test program, under a name
  // of its own.
  const HMODULE module = LoadLibraryW(u"platformprogrammodule.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(CallExport(module, "PlatformTestModuleOrigin"), 3);
  EXPECT_EQ(LoadFromCaller(u"platformprogrammodule.dll"), nullptr)
      << "not beside the caller library";
  EXPECT_NE(FreeLibrary(module), 0);
}

TEST_F(FileModule, WindowsSuffixMatchesInAnyCase) {
  const HMODULE lower = LoadFromCaller(kModuleName);
  const HMODULE upper = LoadFromCaller(u"platformtestmodule.DLL");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper, lower);
  EXPECT_NE(FreeLibrary(upper), 0);
  EXPECT_NE(FreeLibrary(lower), 0);
}

TEST_F(FileModule, AbsolutePathIsLoadedAsGiven) {
  const std::u16string directory = Widen(PLATFORM_TEST_BESIDE_DIR);
  const HMODULE mapped = LoadLibraryW((directory + u"/platformtestmodule.dll").c_str());
  const HMODULE literal = LoadLibraryW((directory + u"/libplatformtestmodule.so").c_str());
  const HMODULE searched = LoadFromCaller(kModuleName);
  ASSERT_NE(mapped, nullptr);
  EXPECT_EQ(CallExport(mapped, "PlatformTestModuleOrigin"), 1);
  EXPECT_EQ(literal, mapped) << "the same file is the same module";
  EXPECT_EQ(searched, mapped);
  for (const HMODULE module : {mapped, literal, searched}) EXPECT_NE(FreeLibrary(module), 0);
  EXPECT_EQ(LoadLibraryW((directory + u"/nosuchmodule.dll").c_str()), nullptr);
}

TEST_F(FileModule, StaysLoadedUntilTheLastFree) {
  const HMODULE first = LoadFromCaller(kModuleName);
  const HMODULE second = LoadFromCaller(kModuleName);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(second, first);
  EXPECT_EQ(CallExport(first, "PlatformTestModuleCallCount"), 1);
  EXPECT_NE(FreeLibrary(first), 0);
  EXPECT_EQ(CallExport(second, "PlatformTestModuleCallCount"), 2) << "still the same instance";
  EXPECT_NE(FreeLibrary(second), 0);
  EXPECT_EQ(FreeLibrary(second), 0) << "no reference left";

  // Unloaded for real: a new load starts the module's state afresh.
  const HMODULE again = LoadFromCaller(kModuleName);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(CallExport(again, "PlatformTestModuleCallCount"), 1);
  EXPECT_NE(FreeLibrary(again), 0);
}

TEST_F(FileModule, GetProcAddressSeesOnlyTheModulesOwnExports) {
  const HMODULE module = LoadFromCaller(kModuleName);
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "PlatformTestModuleOrigin"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "PlatformTestModuleHidden"), nullptr) << "not exported";
  EXPECT_NE(GetProcAddress(module, "PlatformTestModuleLength"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "strlen"), nullptr) << "defined by a dependency";
  EXPECT_EQ(GetProcAddress(module, "PlatformLoaderCallerLoad"), nullptr) << "another module's";
  EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
  EXPECT_NE(FreeLibrary(module), 0);
}

TEST_F(FileModule, RegistrationIsFoundBeforeTheFile) {
  const ModuleSymbol symbols[] = {
      {"PlatformTestModuleOrigin", reinterpret_cast<void*>(&FakeOrigin)}};
  ASSERT_NE(RegisterModule({u"PlatformTestModule.dll", symbols, 1, nullptr, nullptr, nullptr}), 0);
  const HMODULE fake = LoadFromCaller(kModuleName);
  ASSERT_NE(fake, nullptr);
  EXPECT_EQ(CallExport(fake, "PlatformTestModuleOrigin"), 99);
  EXPECT_EQ(GetRegisteredModuleStats(kModuleName).loads, 1u);
  EXPECT_NE(FreeLibrary(fake), 0);

  UnregisterModule(kModuleName);
  const HMODULE file = LoadFromCaller(kModuleName);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(CallExport(file, "PlatformTestModuleOrigin"), 1);
  EXPECT_NE(FreeLibrary(file), 0);
}

// Relative paths would resolve against the working directory (or climb out
// of the caller's directory); they are refused even where a file lies there.
class RelativePath : public FileModule {
 protected:
  void SetUp() override {
    FileModule::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(PLATFORM_TEST_BESIDE_DIR).parent_path());
    ASSERT_TRUE(std::filesystem::exists("beside/libplatformtestmodule.so"));
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    FileModule::TearDown();
  }

 private:
  std::filesystem::path previous_;
};

TEST_F(RelativePath, IsRefused) {
  for (const char16_t* name :
       {u"beside/platformtestmodule.dll", u"./beside/platformtestmodule.dll",
        u"beside/libplatformtestmodule.so", u"beside\\platformtestmodule.dll",
        u"../beside/platformtestmodule.dll", u"./platformtestmodule.dll"}) {
    EXPECT_EQ(LoadLibraryW(name), nullptr) << std::string(name, name + std::u16string(name).size());
    EXPECT_EQ(LoadFromCaller(name), nullptr);
  }
}

TEST_F(FileModule, BackslashInAnAbsolutePathIsRefused) {
  const std::u16string directory = Widen(PLATFORM_TEST_BESIDE_DIR);
  const std::u16string parent = directory.substr(0, directory.rfind(u'/'));
  EXPECT_EQ(LoadLibraryW((parent + u"\\beside/platformtestmodule.dll").c_str()), nullptr);
  EXPECT_EQ(LoadLibraryW((parent + u"/beside\\platformtestmodule.dll").c_str()), nullptr);
}

}  // namespace
}  // namespace RESTClient::platform
