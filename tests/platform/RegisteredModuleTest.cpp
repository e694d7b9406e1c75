// In-process modules: how they are found, counted, shared and let go.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CaseName.h"
#include "platform/Loader.h"

namespace RESTClient::platform {
namespace {

// Modules that exist only as a table of symbol names and addresses are registered with the loader,
// then driven through LoadLibraryW, GetProcAddress and FreeLibrary as if they were library files.
// Registrations and their load and free counts belong to the whole process, so a test that
// registers a name must also have it removed. The InProcessModule fixture does this: it registers
// kFakeName before each test and unregisters both shared names afterwards. Tests that need the
// order of events attach a Watcher, through which the loader's callbacks write into an EventLog.
constexpr char16_t kFakeName[] = u"tqFakeComponent190.dll";
constexpr char16_t kOtherName[] = u"tqotherfake190.dll";

// The tests compare the addresses of the two factories and never call them. Their different return
// values keep the bodies distinct, so a linker that folds identical functions cannot merge them
// and let a wrong lookup pass.
int32_t FakeFactory() {
  return 11;
}
int32_t OtherFactory() {
  return 22;
}

// A reinterpret_cast is not allowed in a constant expression, which is why the symbol tables are
// const and not constexpr.
void* AddressOf(int32_t (*function)()) {
  return reinterpret_cast<void*>(function);
}

const ModuleSymbol kFakeSymbols[] = {{"CreateFake", AddressOf(&FakeFactory)},
                                     {"CreateOther", AddressOf(&OtherFactory)}};
// Binds a name from kFakeSymbols to the other function, so the address returned for "CreateFake"
// tells which registration answered.
const ModuleSymbol kReplacementSymbols[] = {{"CreateFake", AddressOf(&OtherFactory)}};

// Records the loader's calls into registered modules, in order.
struct EventLog {
  std::vector<std::string> events;
};

// The context handed to both callbacks. It owns nothing, and the tests keep it and its log as
// locals that die before TearDown unregisters the module, so no load or free that reports to it
// may happen after the test body.
struct Watcher {
  EventLog* log;
  const char* label;
  const char16_t* fileName;
};

// Each event calls back into the loader and notes the module's count, which
// must already include the call being reported.
void RecordLoad(void* context) {
  auto* watcher = static_cast<Watcher*>(context);
  // Asking the loader from inside its own callback would deadlock if the loader held a
  // non-recursive lock that this query also takes.
  const RegisteredModuleStats stats = GetRegisteredModuleStats(watcher->fileName);
  watcher->log->events.push_back(std::string("load ") + watcher->label + " " +
                                 std::to_string(stats.loads));
}

void RecordFree(void* context) {
  auto* watcher = static_cast<Watcher*>(context);
  const RegisteredModuleStats stats = GetRegisteredModuleStats(watcher->fileName);
  watcher->log->events.push_back(std::string("free ") + watcher->label + " " +
                                 std::to_string(stats.frees));
}

// Without a watcher both callbacks stay null too, because RecordLoad and RecordFree dereference
// their context unchecked. The name and symbol table are passed as plain pointers, so callers use
// literals and static arrays.
ModuleRegistration Registration(const char16_t* name, const ModuleSymbol* symbols, uint32_t count,
                                Watcher* watcher = nullptr) {
  return ModuleRegistration{name,
                            symbols,
                            count,
                            watcher != nullptr ? &RecordLoad : nullptr,
                            watcher != nullptr ? &RecordFree : nullptr,
                            watcher};
}

class InProcessModule : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(RegisterModule(Registration(kFakeName, kFakeSymbols, 2)), 0); }
  void TearDown() override {
    // Runs even when an ASSERT ended the test body early, so no registration leaks into the next
    // test. Removing kOtherName is harmless where it was never registered.
    UnregisterModule(kFakeName);
    UnregisterModule(kOtherName);
  }
};

TEST_F(InProcessModule, LoadsAndFindsItsSymbols) {
  const HMODULE module = LoadLibraryW(kFakeName);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetProcAddress(module, "CreateFake"), reinterpret_cast<FARPROC>(&FakeFactory));
  EXPECT_EQ(GetProcAddress(module, "CreateOther"), reinterpret_cast<FARPROC>(&OtherFactory));
  EXPECT_EQ(GetProcAddress(module, "createfake"), nullptr) << "symbol names keep their case";
  EXPECT_EQ(GetProcAddress(module, "Missing"), nullptr);
  EXPECT_NE(FreeLibrary(module), 0);
}

TEST_F(InProcessModule, NameMatchesWithoutRegardToAsciiCase) {
  const HMODULE exact = LoadLibraryW(kFakeName);
  const HMODULE upper = LoadLibraryW(u"TQFAKECOMPONENT190.DLL");
  const HMODULE lower = LoadLibraryW(u"tqfakecomponent190.dll");
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(upper, exact);
  EXPECT_EQ(lower, exact);
  // The query ignores case as well, and loads under all three spellings add up in one count.
  EXPECT_EQ(GetRegisteredModuleStats(u"TQFAKECOMPONENT190.dll").loads, 3u);
  for (int32_t i = 0; i < 3; ++i) EXPECT_NE(FreeLibrary(exact), 0);
}

TEST_F(InProcessModule, OnlyTheWholeNameMatches) {
  EXPECT_EQ(LoadLibraryW(u"tqFakeComponent190"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"tqFakeComponent190.dll2"), nullptr);
  EXPECT_EQ(LoadLibraryW(u"/nowhere/tqFakeComponent190.dll"), nullptr)
      << "a path names a file, never a registration";
  // Failed loads leave the count untouched.
  EXPECT_EQ(GetRegisteredModuleStats(kFakeName).loads, 0u);
}

TEST_F(InProcessModule, ReferencesAreCountedLikeWindows) {
  const HMODULE first = LoadLibraryW(kFakeName);
  const HMODULE second = LoadLibraryW(kFakeName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(second, first);
  EXPECT_NE(FreeLibrary(first), 0);
  EXPECT_EQ(GetProcAddress(first, "CreateFake"), reinterpret_cast<FARPROC>(&FakeFactory))
      << "one reference is still held";
  EXPECT_NE(FreeLibrary(first), 0);
  // The failed third call is not counted either: three calls to FreeLibrary leave frees at 2.
  EXPECT_EQ(FreeLibrary(first), 0) << "no reference left";
  EXPECT_EQ(GetProcAddress(first, "CreateFake"), nullptr);
  const RegisteredModuleStats stats = GetRegisteredModuleStats(kFakeName);
  EXPECT_EQ(stats.loads, 2u);
  EXPECT_EQ(stats.frees, 2u);
}

TEST_F(InProcessModule, CallbacksRecordTheOrderOfEvents) {
  EventLog log;
  Watcher fake{&log, "fake", kFakeName};
  Watcher other{&log, "other", kOtherName};
  // Replaces the registration made by SetUp, which has no callbacks, so counting starts again from
  // zero.
  ASSERT_NE(RegisterModule(Registration(kFakeName, kFakeSymbols, 2, &fake)), 0);
  // A count of 1 offers just the first entry of the two-entry table.
  ASSERT_NE(RegisterModule(Registration(kOtherName, kFakeSymbols, 1, &other)), 0);

  const HMODULE fakeModule = LoadLibraryW(kFakeName);
  const HMODULE otherModule = LoadLibraryW(kOtherName);
  // The handle is dropped because it equals otherModule, but the load still takes a reference,
  // which the second free of otherModule gives back.
  LoadLibraryW(kOtherName);
  FreeLibrary(fakeModule);
  FreeLibrary(otherModule);
  FreeLibrary(otherModule);
  FreeLibrary(otherModule);  // no reference left: no event

  EXPECT_EQ(log.events, (std::vector<std::string>{"load fake 1", "load other 1", "load other 2",
                                                  "free fake 1", "free other 1", "free other 2"}));
}

TEST_F(InProcessModule, UnregisterLeavesOutstandingHandlesFreeable) {
  EventLog log;
  Watcher fake{&log, "fake", kFakeName};
  ASSERT_NE(RegisterModule(Registration(kFakeName, kFakeSymbols, 2, &fake)), 0);
  const HMODULE module = LoadLibraryW(kFakeName);
  ASSERT_NE(module, nullptr);

  UnregisterModule(u"TQFAKECOMPONENT190.DLL");
  EXPECT_EQ(GetProcAddress(module, "CreateFake"), nullptr) << "its symbols are gone";
  EXPECT_EQ(LoadLibraryW(kFakeName), nullptr) << "no registration and no file";
  EXPECT_EQ(GetRegisteredModuleStats(kFakeName).loads, 0u);
  // The reference taken before the removal can be returned exactly once; the next call fails.
  EXPECT_NE(FreeLibrary(module), 0);
  EXPECT_EQ(FreeLibrary(module), 0);
  EXPECT_EQ(log.events, std::vector<std::string>{"load fake 1"})
      << "no callback of a removed registration";
}

TEST_F(InProcessModule, ReplacingStartsAFreshRegistration) {
  const HMODULE old = LoadLibraryW(kFakeName);
  ASSERT_NE(old, nullptr);
  // A name differing only in case replaces the existing registration instead of adding a second
  // one.
  ASSERT_NE(RegisterModule(Registration(u"TQFAKECOMPONENT190.dll", kReplacementSymbols, 1)), 0);
  EXPECT_EQ(GetRegisteredModuleStats(kFakeName).loads, 0u);
  EXPECT_EQ(GetProcAddress(old, "CreateFake"), nullptr) << "the old symbol table may be gone";

  const HMODULE fresh = LoadLibraryW(kFakeName);
  ASSERT_NE(fresh, nullptr);
  // The old handle is still held here, so its value must not be reused for the new registration.
  EXPECT_NE(fresh, old);
  EXPECT_EQ(GetProcAddress(fresh, "CreateFake"), reinterpret_cast<FARPROC>(&OtherFactory));
  EXPECT_NE(FreeLibrary(old), 0);
  EXPECT_NE(FreeLibrary(fresh), 0);
  // Two frees succeeded, but the one for the old handle is not charged to the new registration,
  // hence 1 and not 2.
  EXPECT_EQ(GetRegisteredModuleStats(kFakeName).frees, 1u) << "only the fresh handle counts";
}

TEST_F(InProcessModule, ConcurrentLoadsAndFreesKeepExactCounts) {
  constexpr int32_t kThreads = 8;
  constexpr int32_t kRounds = 500;
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the counters need no lock; they are read after the
  // joins.
  std::vector<int32_t> mismatches(kThreads, 0);
  // Held throughout, this reference keeps the count above zero, so every thread must receive this
  // same handle however the loads and frees interleave.
  const HMODULE reference = LoadLibraryW(kFakeName);
  for (int32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, reference, &mismatches] {
      for (int32_t round = 0; round < kRounds; ++round) {
        const HMODULE module = LoadLibraryW(kFakeName);
        // The order matters: the free comes last, after the lookup that needs the reference.
        if (module != reference || GetProcAddress(module, "CreateFake") == nullptr ||
            FreeLibrary(module) == 0) {
          ++mismatches[static_cast<size_t>(t)];
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int32_t>(kThreads, 0));
  const RegisteredModuleStats stats = GetRegisteredModuleStats(kFakeName);
  // 8 threads of 500 rounds make 4000 loads, plus the one held by this thread: 4001 loads against
  // 4000 frees.
  EXPECT_EQ(stats.loads, 1u + kThreads * kRounds);
  EXPECT_EQ(stats.frees, static_cast<uint32_t>(kThreads * kRounds));
  EXPECT_NE(FreeLibrary(reference), 0);
  EXPECT_EQ(FreeLibrary(reference), 0);
}

TEST(UnknownModule, LoadsNothing) {
  EXPECT_EQ(LoadLibraryW(u"tqnosuchcomponent190.dll"), nullptr);
  EXPECT_EQ(LoadLibraryW(nullptr), nullptr);
  // An unknown or null name yields zero counts, so a caller cannot tell it from a module that was
  // never loaded.
  const RegisteredModuleStats stats = GetRegisteredModuleStats(u"tqnosuchcomponent190.dll");
  EXPECT_EQ(stats.loads, 0u);
  EXPECT_EQ(stats.frees, 0u);
  EXPECT_EQ(GetRegisteredModuleStats(nullptr).loads, 0u);
  UnregisterModule(u"tqnosuchcomponent190.dll");  // nothing to remove: no harm
  UnregisterModule(nullptr);
}

TEST(ForeignHandles, AreRefused) {
  // The address is readable and writable memory, so a loader that treated it as a handle would not
  // crash but could alter the value, which the last check would reveal.
  int32_t notAModule = 0;
  const auto foreign = reinterpret_cast<HMODULE>(&notAModule);
  EXPECT_EQ(FreeLibrary(nullptr), 0);
  EXPECT_EQ(FreeLibrary(foreign), 0);
  EXPECT_EQ(GetProcAddress(nullptr, "CreateFake"), nullptr);
  EXPECT_EQ(GetProcAddress(foreign, "CreateFake"), nullptr);
  EXPECT_EQ(notAModule, 0) << "a foreign handle must not be written through";
}

TEST_F(InProcessModule, SymbolNamesThatAreNotTextAreRefused) {
  const HMODULE module = LoadLibraryW(kFakeName);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetProcAddress(module, nullptr), nullptr);
  // Windows passes an ordinal as a small integer in place of the name pointer. It has to be
  // recognised by its value, since reading a string at address 1 would crash.
  EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(uintptr_t{1})), nullptr)
      << "ordinals are not supported";
  EXPECT_NE(FreeLibrary(module), 0);
}

struct MalformedRegistration {
  const char* name;
  ModuleRegistration registration;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; otherwise failures would print raw bytes.
void PrintTo(const MalformedRegistration& malformed, std::ostream* os) {
  *os << malformed.name;
}

// The address is valid, so the null name alone is the reason for refusal.
const ModuleSymbol kUnnamedSymbol[] = {{nullptr, AddressOf(&FakeFactory)}};

class MalformedRegistrations : public ::testing::TestWithParam<MalformedRegistration> {};

TEST_P(MalformedRegistrations, AreRefused) {
  EXPECT_EQ(RegisterModule(GetParam().registration), 0);
  // A refused registration must leave nothing behind that a load could find. The null name is left
  // out here, as UnknownModule covers loading it.
  if (GetParam().registration.fileName != nullptr) {
    EXPECT_EQ(LoadLibraryW(GetParam().registration.fileName), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRegistrations,
    ::testing::Values(
        MalformedRegistration{"NullName", Registration(nullptr, kFakeSymbols, 2)},
        MalformedRegistration{"EmptyName", Registration(u"", kFakeSymbols, 2)},
        MalformedRegistration{"NameWithSlash", Registration(u"dir/fake.dll", kFakeSymbols, 2)},
        MalformedRegistration{"NameWithBackslash", Registration(u"dir\\fake.dll", kFakeSymbols, 2)},
        MalformedRegistration{"MissingSymbols", Registration(u"fake.dll", nullptr, 1)},
        MalformedRegistration{"UnnamedSymbol", Registration(u"fake.dll", kUnnamedSymbol, 1)}),
    testing::CaseName<MalformedRegistration>);

// A null table is accepted when the count is 0, whereas the MissingSymbols case, null with a count
// of 1, is refused.
TEST(EmptyRegistration, LoadsAndHasNoSymbols) {
  ASSERT_NE(RegisterModule(Registration(u"tqempty190.dll", nullptr, 0)), 0);
  const HMODULE module = LoadLibraryW(u"tqempty190.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetProcAddress(module, "CreateFake"), nullptr);
  EXPECT_NE(FreeLibrary(module), 0);
  // There is no fixture here to clean up, so the test removes its own registration.
  UnregisterModule(u"tqempty190.dll");
}

}  // namespace
}  // namespace RESTClient::platform
