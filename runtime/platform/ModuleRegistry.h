// The in-process modules: name -> symbol table, with the counts and
// callbacks that let tests watch how the module above uses them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Loader.h"

namespace RESTClient::platform {

struct RegisteredModule {
  std::u16string fileName;
  ModuleRegistration registration;  // fileName points into the copy above
  RegisteredModuleStats stats{};

  void* FindSymbol(const char* name) const noexcept;
};

class ModuleRegistry {
 public:
  // Null when the registration is malformed (no name, a name with a
  // directory part, symbols missing or unnamed). May throw std::bad_alloc.
  static std::unique_ptr<RegisteredModule> Make(const ModuleRegistration& registration);

  // Names compare without regard to ASCII case.
  RegisteredModule* Find(std::u16string_view fileName) const noexcept;

  // Adds `module`; hands back the registration of the same name that it
  // replaces, if any. May throw std::bad_alloc (then nothing changed).
  std::unique_ptr<RegisteredModule> Add(std::unique_ptr<RegisteredModule> module);

  std::unique_ptr<RegisteredModule> Remove(std::u16string_view fileName) noexcept;

 private:
  std::vector<std::unique_ptr<RegisteredModule>> modules_;
};

}  // namespace RESTClient::platform
