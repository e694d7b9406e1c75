/*
 * Holds the in-process modules in a list searched by name without regard to ASCII case. Make
 * checks a registration and wraps it in a heap record, which Add then takes over. Add and Remove
 * hand a displaced record back, so the loader can detach its handles before the record dies.
 * Nothing locks here: the loader calls Find, Add and Remove under its own mutex.
 */
#include "platform/ModuleRegistry.h"

#include <algorithm>
#include <cstring>

#include "platform/ModuleName.h"
#include "text/AsciiCase.h"

namespace RESTClient::platform {

void* RegisteredModule::FindSymbol(const char* name) const noexcept {
  for (uint32_t i = 0; i < registration.symbolCount; ++i) {
    // Symbol names, unlike file names, must match in case; of duplicates the first wins.
    if (std::strcmp(registration.symbols[i].name, name) == 0) {
      return registration.symbols[i].address;
    }
  }
  return nullptr;
}

std::unique_ptr<RegisteredModule> ModuleRegistry::Make(const ModuleRegistration& registration) {
  if (registration.fileName == nullptr) return nullptr;
  const std::u16string_view name(registration.fileName);
  if (name.empty() || !IsBareModuleName(name)) return nullptr;
  if (registration.symbolCount > 0 && registration.symbols == nullptr) return nullptr;
  for (uint32_t i = 0; i < registration.symbolCount; ++i) {
    if (registration.symbols[i].name == nullptr) return nullptr;
  }
  auto module = std::make_unique<RegisteredModule>();
  module->fileName.assign(name);
  module->registration = registration;
  // The copied struct still points at the caller's text; the record's own string replaces it.
  module->registration.fileName = module->fileName.c_str();
  return module;
}

RegisteredModule* ModuleRegistry::Find(std::u16string_view fileName) const noexcept {
  for (const auto& module : modules_) {
    if (text::EqualsIgnoringAsciiCase(module->fileName, fileName)) return module.get();
  }
  return nullptr;
}

std::unique_ptr<RegisteredModule> ModuleRegistry::Add(std::unique_ptr<RegisteredModule> module) {
  // Reserving first means a failed allocation throws while the old registration is still in place.
  modules_.reserve(modules_.size() + 1);
  std::unique_ptr<RegisteredModule> replaced = Remove(module->fileName);
  modules_.push_back(std::move(module));
  return replaced;
}

std::unique_ptr<RegisteredModule> ModuleRegistry::Remove(std::u16string_view fileName) noexcept {
  const auto found = std::find_if(modules_.begin(), modules_.end(), [&](const auto& module) {
    return text::EqualsIgnoringAsciiCase(module->fileName, fileName);
  });
  if (found == modules_.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the record.
  std::unique_ptr<RegisteredModule> removed = std::move(*found);
  modules_.erase(found);
  return removed;
}

}  // namespace RESTClient::platform
