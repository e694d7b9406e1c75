// The component modules and the process-wide handles of those loaded once per
// process. A handle is set by the first successful load and never released;
// a refused or failed load leaves it unset, so the next need tries again.
// Clients are made on several threads at once: the handles are read and
// set only by LoadCheckedModule, under a lock of its own (taken when a
// client is made and when it first needs a module, not by its sends).
#pragma once

#include "platform/Loader.h"

namespace RESTClient {

inline constexpr char16_t kTransportModuleName[] = u"tqhttpclient190.dll";
inline constexpr char16_t kCompressionModuleName[] = u"tqcompression190.dll";
inline constexpr char16_t kOAuthModuleName[] = u"tqoauth190.dll";
inline constexpr char16_t kGridletModuleName[] = u"tqgridlet190.dll";

platform::HMODULE& TransportModule() noexcept;
platform::HMODULE& CompressionModule() noexcept;
platform::HMODULE& OAuthModule() noexcept;

// Returns `handle` when it is set. Otherwise asks the shared runtime's module
// check about `fileName` and, when it agrees, loads the module into `handle`.
// Null when refused or not loadable.
platform::HMODULE LoadCheckedModule(platform::HMODULE& handle, const char16_t* fileName) noexcept;

// The entry `name` of `module` as a function pointer of type Function.
template <class Function>
Function FindEntry(platform::HMODULE module, const char* name) noexcept {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Function>(platform::GetProcAddress(module, name));
}

}  // namespace RESTClient
