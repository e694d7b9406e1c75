// Run-time loading of component modules, named after the Windows functions it
// stands in for. A module is asked for by its Windows file name, looked for
// in the directory of the calling module first, then on the default search
// path. Modules registered in-process (name -> symbol table) are found
// before any file, so tests can script fake components without files on
// disk. On Linux NAME.dll maps to libNAME.so (dlopen); on Windows the file
// is the name itself (LoadLibraryExW), and the default search is the
// system's, which first takes a loaded module of that name and then looks
// in the program's directory.
//
// Names (ModuleName.h has the rules of each platform): on Linux ".dll"
// matches in any case and a name without it is used unchanged. An absolute
// path (/dir/NAME.dll; C:\dir\NAME.dll on Windows) loads exactly that file
// and never matches a registration. Relative paths, "." and ".." are
// refused: they would resolve against the working directory or climb out of
// the caller's directory; so are backslashes on Linux.
//
// On Windows the layer is a static library inside each binary: each has its
// own loader, with its own registrations and handles.
//
// "The calling module" is the one that holds the return address of the call
// to LoadLibraryW; a wrapper that tail-calls it hands over its own caller.
// All functions are thread-safe.
#pragma once

#include <cstdint>

#include "platform/PlatformExport.h"

namespace RESTClient::platform {

struct ModuleRecord;
using HMODULE = ModuleRecord*;
using FARPROC = void (*)();

// Loads the module or takes another reference to it; null when it cannot be
// found or loaded. Loading the same module again gives the same handle.
// Registered names compare without regard to ASCII case; file names on disk
// keep theirs.
PLATFORM_API HMODULE LoadLibraryW(const char16_t* fileName) noexcept;

// The address of the entry `name` that the module itself exports (not one of
// its dependencies), or null; also null for ordinals (values below 0x10000).
PLATFORM_API FARPROC GetProcAddress(HMODULE module, const char* name) noexcept;

// Drops one reference; at the last one the module is unloaded. Non-zero on
// success, 0 for a null or unknown handle.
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
// The callbacks run after the call is counted, under the loader's lock; they
// may call the loader again from the same thread.

// Registers (or replaces) an in-process module; non-zero on success, 0 for a
// missing name, a name with a directory part, or symbols missing or unnamed.
// The handles of a replaced registration stay valid for FreeLibrary only:
// they find no symbols and call no callbacks. Its counts start again at 0.
PLATFORM_API int32_t RegisterModule(const ModuleRegistration& registration) noexcept;

// Removes the registration of `fileName`; later loads look for files again.
// Its outstanding handles behave as those of a replaced registration.
PLATFORM_API void UnregisterModule(const char16_t* fileName) noexcept;

struct RegisteredModuleStats {
  uint32_t loads;  // successful LoadLibraryW calls since registration
  uint32_t frees;  // successful FreeLibrary calls since registration
};

// Counts for a registered module; zeros when `fileName` is not registered.
PLATFORM_API RegisteredModuleStats GetRegisteredModuleStats(const char16_t* fileName) noexcept;

}  // namespace RESTClient::platform
