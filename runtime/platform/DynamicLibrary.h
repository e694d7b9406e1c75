// The system's dynamic loader, as the module loader needs it.
#pragma once

#include <string>

namespace RESTClient::platform {

// Opens the library at `path` (a bare name goes through the system's default
// search); its dependencies resolve at once and its symbols stay private.
// Null when it cannot be opened.
void* OpenDynamicLibrary(const std::string& path) noexcept;

void CloseDynamicLibrary(void* library) noexcept;

// The address of the symbol `name` defined by the library itself (not by one
// of its dependencies, as GetProcAddress looks only at a module's own
// exports), or null.
void* FindLibraryExport(void* library, const char* name) noexcept;

// The directory, without a trailing separator, of the module (library or
// program) that holds the code at `address`; empty when it cannot be told.
// May throw std::bad_alloc.
std::string DirectoryOfModuleAt(const void* address);

}  // namespace RESTClient::platform
