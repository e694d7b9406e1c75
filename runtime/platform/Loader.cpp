// Module handles and their reference counts. One record stands for one
// loaded module, whether registered in-process or opened from a file, so
// that loading the same module twice yields the same handle, as on Windows.
// A handle is only ever looked up in the table of live records, never
// trusted, so a stale or foreign handle is refused rather than followed.
#include "platform/Loader.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DynamicLibrary.h"
#include "platform/ModuleName.h"
#include "platform/ModuleRegistry.h"

namespace RESTClient::platform {

struct ModuleRecord {
  uint32_t references = 1;
  // Exactly one of these is set, unless the registration behind the record
  // was removed or replaced: then the handle finds no symbols but can
  // still be freed.
  RegisteredModule* registered = nullptr;
  void* library = nullptr;
};

namespace {

// Names below this value are ordinals on Windows, which this loader does
// not support; they are refused rather than read as text.
constexpr uintptr_t kFirstNameAddress = 0x10000;

struct LoaderState {
  // Recursive: the callbacks of registered modules run under the lock and
  // may call the loader again.
  std::recursive_mutex mutex;
  ModuleRegistry registry;
  std::vector<std::unique_ptr<ModuleRecord>> records;

  ModuleRecord* FindRecord(HMODULE handle) const noexcept {
    for (const auto& record : records) {
      if (record.get() == handle) return record.get();
    }
    return nullptr;
  }

  template <typename Predicate>
  ModuleRecord* FindRecordWhere(Predicate predicate) const noexcept {
    for (const auto& record : records) {
      if (predicate(*record)) return record.get();
    }
    return nullptr;
  }

  void EraseRecord(ModuleRecord* record) noexcept {
    std::erase_if(records, [record](const auto& entry) { return entry.get() == record; });
  }

  // The handles of a registration that goes away keep working for
  // FreeLibrary only.
  void OrphanRecordsOf(const RegisteredModule* module) noexcept {
    for (const auto& record : records) {
      if (record->registered == module) record->registered = nullptr;
    }
  }
};

// Never destroyed: a library's teardown may still free modules at exit.
LoaderState& State() noexcept {
  // Built in static storage: no allocation that could fail, no destructor.
  alignas(LoaderState) static unsigned char storage[sizeof(LoaderState)];
  static LoaderState* const state = new (storage) LoaderState;
  return *state;
}

HMODULE LoadRegistered(LoaderState& state, RegisteredModule& module) {
  ModuleRecord* record =
      state.FindRecordWhere([&](const ModuleRecord& r) { return r.registered == &module; });
  if (record != nullptr) {
    ++record->references;
  } else {
    auto created = std::make_unique<ModuleRecord>();
    created->registered = &module;
    record = created.get();
    state.records.push_back(std::move(created));
  }
  ++module.stats.loads;
  if (module.registration.onLoad != nullptr)
    module.registration.onLoad(module.registration.context);
  return record;
}

// Keeps one reference of the system loader per record: a module opened
// again gives back the extra reference and shares the record.
HMODULE AdoptLibrary(LoaderState& state, void* library) {
  ModuleRecord* record =
      state.FindRecordWhere([&](const ModuleRecord& r) { return r.library == library; });
  if (record != nullptr) {
    ++record->references;
    CloseDynamicLibrary(library);
    return record;
  }
  auto created = std::make_unique<ModuleRecord>();
  created->library = library;
  state.records.push_back(std::move(created));
  return state.records.back().get();
}

void* OpenModuleFile(const ModuleFile& file, const void* caller) {
  if (file.isAbsolutePath) return OpenDynamicLibrary(file.path);
  const std::string directory = DirectoryOfModuleAt(caller);
  if (!directory.empty()) {
    if (void* library = OpenDynamicLibrary(directory + "/" + file.path)) return library;
  }
  return OpenDynamicLibrary(file.path);
}

HMODULE LoadModule(const char16_t* fileName, const void* caller) {
  if (fileName == nullptr) return nullptr;
  const std::u16string_view name(fileName);
  ModuleFile file;
  if (!ResolveModuleFile(name, file)) return nullptr;

  LoaderState& state = State();
  if (!file.isAbsolutePath) {
    std::lock_guard lock(state.mutex);
    if (RegisteredModule* module = state.registry.Find(name)) {
      return LoadRegistered(state, *module);
    }
  }
  // Opened outside the lock: the module's initialisers may use the loader
  // from threads of their own.
  void* library = OpenModuleFile(file, caller);
  if (library == nullptr) return nullptr;
  std::lock_guard lock(state.mutex);
  try {
    return AdoptLibrary(state, library);
  } catch (...) {
    CloseDynamicLibrary(library);
    throw;
  }
}

}  // namespace

HMODULE LoadLibraryW(const char16_t* fileName) noexcept {
  // Taken here, in the exported function: the caller's own code, whose
  // module directory is searched first.
  const void* caller = __builtin_return_address(0);
  try {
    return LoadModule(fileName, caller);
  } catch (...) {
    return nullptr;
  }
}

FARPROC GetProcAddress(HMODULE module, const char* name) noexcept {
  if (module == nullptr || reinterpret_cast<uintptr_t>(name) < kFirstNameAddress) return nullptr;
  LoaderState& state = State();
  std::lock_guard lock(state.mutex);
  const ModuleRecord* record = state.FindRecord(module);
  if (record == nullptr) return nullptr;
  void* address = nullptr;
  if (record->registered != nullptr) {
    address = record->registered->FindSymbol(name);
  } else if (record->library != nullptr) {
    address = FindLibraryExport(record->library, name);
  }
  return reinterpret_cast<FARPROC>(address);
}

int32_t FreeLibrary(HMODULE module) noexcept {
  if (module == nullptr) return 0;
  LoaderState& state = State();
  void* libraryToClose = nullptr;
  {
    std::lock_guard lock(state.mutex);
    ModuleRecord* record = state.FindRecord(module);
    if (record == nullptr) return 0;
    RegisteredModule* registered = record->registered;
    if (--record->references == 0) {
      libraryToClose = record->library;
      state.EraseRecord(record);
    }
    if (registered != nullptr) {
      ++registered->stats.frees;
      if (registered->registration.onFree != nullptr) {
        registered->registration.onFree(registered->registration.context);
      }
    }
  }
  // Closed outside the lock: the module's finalisers may use the loader.
  if (libraryToClose != nullptr) CloseDynamicLibrary(libraryToClose);
  return 1;
}

int32_t RegisterModule(const ModuleRegistration& registration) noexcept {
  try {
    std::unique_ptr<RegisteredModule> module = ModuleRegistry::Make(registration);
    if (module == nullptr) return 0;
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    const std::unique_ptr<RegisteredModule> replaced = state.registry.Add(std::move(module));
    if (replaced != nullptr) state.OrphanRecordsOf(replaced.get());
    return 1;
  } catch (...) {
    return 0;
  }
}

void UnregisterModule(const char16_t* fileName) noexcept {
  if (fileName == nullptr) return;
  LoaderState& state = State();
  std::lock_guard lock(state.mutex);
  const std::unique_ptr<RegisteredModule> removed = state.registry.Remove(fileName);
  if (removed != nullptr) state.OrphanRecordsOf(removed.get());
}

RegisteredModuleStats GetRegisteredModuleStats(const char16_t* fileName) noexcept {
  if (fileName == nullptr) return {};
  LoaderState& state = State();
  std::lock_guard lock(state.mutex);
  const RegisteredModule* module = state.registry.Find(fileName);
  return module != nullptr ? module->stats : RegisteredModuleStats{};
}

}  // namespace RESTClient::platform
