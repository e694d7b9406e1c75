// Modules loaded from files. A caller library in the "beside" directory (see
// CMakeLists.txt) loads on the tests' behalf, so that "the caller's
// directory" is a directory of its own, apart from the test program's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "TestPaths.h"
#include "platform/Loader.h"

namespace RESTClient::platform {
namespace {

using testing::BesideDirectory;
using testing::CallerLibraryPath;
using testing::Narrow;

using LoadFunction = HMODULE (*)(const char16_t*) noexcept;
using CallerLoad = HMODULE (*)(LoadFunction, const char16_t*);
using IntFunction = int32_t (*)();

constexpr char16_t kModuleName[] = u"platformtestmodule.dll";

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
    caller_ = LoadLibraryW(CallerLibraryPath().c_str());
    ASSERT_NE(caller_, nullptr) << Narrow(CallerLibraryPath());
    callerLoad_ = reinterpret_cast<CallerLoad>(GetProcAddress(caller_, "PlatformLoaderCallerLoad"));
    ASSERT_NE(callerLoad_, nullptr);
  }
  void TearDown() override {
    if (caller_ != nullptr) {
      EXPECT_NE(FreeLibrary(caller_), 0);
    }
  }

  // LoadLibraryW as called by the library in the "beside" directory.
  HMODULE LoadFromCaller(const char16_t* fileName) const {
    return callerLoad_(&LoadLibraryW, fileName);
  }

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
#if defined(_WIN32)
  // Not beside the caller library, but the standard search of Windows
  // starts in the program's directory.
  const HMODULE searched = LoadFromCaller(u"platformprogrammodule.dll");
  EXPECT_EQ(searched, module);
  if (searched != nullptr) {
    EXPECT_NE(FreeLibrary(searched), 0);
  }
#else
  EXPECT_EQ(LoadFromCaller(u"platformprogrammodule.dll"), nullptr)
      << "not beside the caller library";
#endif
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

// The same file is the same module, under the name the module asks for and
// under its own: on Linux the shared library's name, on Windows the other
// separator and another case.
#if defined(_WIN32)
constexpr char16_t kSameFileAsItself[] = u"\\PlatformTestModule.DLL";
#else
constexpr char16_t kSameFileAsItself[] = u"/libplatformtestmodule.so";
#endif

TEST_F(FileModule, AbsolutePathIsLoadedAsGiven) {
  const std::u16string directory = BesideDirectory();
  const HMODULE mapped = LoadLibraryW((directory + u"/platformtestmodule.dll").c_str());
  const HMODULE literal = LoadLibraryW((directory + kSameFileAsItself).c_str());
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

#if defined(_WIN32)
constexpr char16_t kModuleFile[] = u"platformtestmodule.dll";
#else
constexpr char16_t kModuleFile[] = u"libplatformtestmodule.so";
#endif

// Relative paths would resolve against the working directory (or climb out
// of the caller's directory); they are refused even where a file lies there.
class RelativePath : public FileModule {
 protected:
  void SetUp() override {
    FileModule::SetUp();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(BesideDirectory()).parent_path());
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(u"beside") / kModuleFile));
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
    EXPECT_EQ(LoadLibraryW(name), nullptr) << Narrow(name);
    EXPECT_EQ(LoadFromCaller(name), nullptr);
  }
}

#if defined(_WIN32)
// A path from the root of the current drive, or relative to a drive's
// working directory, depends on the working directory too; a path without a
// drive (UNC) and a colon past the drive are refused as well.
TEST_F(RelativePath, OfTheCurrentDriveIsRefused) {
  const std::u16string besideDirectory = BesideDirectory();
  const std::u16string drive = besideDirectory.substr(0, 2);
  const std::u16string fromRoot = besideDirectory.substr(2) + u"\\platformtestmodule.dll";
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(drive + fromRoot)));
  for (const std::u16string& name :
       {fromRoot, drive + u"beside\\platformtestmodule.dll",
        std::u16string(u"\\\\localhost\\share\\platformtestmodule.dll"),
        besideDirectory + u"\\platformtestmodule.dll:stream"}) {
    EXPECT_EQ(LoadLibraryW(name.c_str()), nullptr) << Narrow(name);
    EXPECT_EQ(LoadFromCaller(name.c_str()), nullptr);
  }
}
#else
TEST_F(FileModule, BackslashInAnAbsolutePathIsRefused) {
  const std::u16string directory = BesideDirectory();
  const std::u16string parent = directory.substr(0, directory.rfind(u'/'));
  EXPECT_EQ(LoadLibraryW((parent + u"\\beside/platformtestmodule.dll").c_str()), nullptr);
  EXPECT_EQ(LoadLibraryW((parent + u"/beside\\platformtestmodule.dll").c_str()), nullptr);
}
#endif

}  // namespace
}  // namespace RESTClient::platform
