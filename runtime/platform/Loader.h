// Run-time loading of component modules, named after the Windows functions it
// stands in for. A module is asked for by its Windows file name: NAME.dll
// maps to libNAME.so, looked for in the directory of the calling module
// first, then on the default search path. Modules registered in-process
// (name -> symbol table) are found before any file, so tests can script fake
// components without files on disk.
#pragma once

#include <cstdint>

#include "platform/PlatformExport.h"

namespace RESTClient::platform {

struct ModuleRecord;
using HMODULE = ModuleRecord*;
using FARPROC = void (*)();

// Loads the module or takes another reference to it; null when it cannot be
// found or loaded. Names compare without regard to ASCII case.
PLATFORM_API HMODULE LoadLibraryW(const char16_t* fileName) noexcept;

// The address of the entry `name` in the module, or null.
PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* name) noexcept;

// Drops one reference; non-zero on success, 0 for a null or unknown handle.
PLATFORM_API int32_t FreeLibrary(HMODULE module) noexcept;

// --- In-process modules ---------------------------------------------------

struct ModuleSymbol {
  const char* name;
  void* address;
};

struct ModuleRegistration {
  const char16_t* fileName;     // e.g. u"tqhttpclient190.dll"; copied
  const ModuleSymbol* symbols;  // not copied: must outlive the registration
  uint32_t symbolCount;
  void (*onLoad)(void* context);  // optional, called by every LoadLibraryW
  void (*onFree)(void* context);  // optional, called by every FreeLibrary
  void* context;
};

// Registers (or replaces) an in-process module; non-zero on success.
PLATFORM_API int32_t RegisterModule(const ModuleRegistration& registration) noexcept;

// Removes the registration of `fileName`; later loads look for files again.
PLATFORM_API void UnregisterModule(const char16_t* fileName) noexcept;

struct RegisteredModuleStats {
  uint32_t loads;  // successful LoadLibraryW calls since registration
  uint32_t frees;  // successful FreeLibrary calls since registration
};

// Counts for a registered module; zeros when `fileName` is not registered.
PLATFORM_API RegisteredModuleStats GetRegisteredModuleStats(const char16_t* fileName) noexcept;

}  // namespace RESTClient::platform
