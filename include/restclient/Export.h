// Symbol visibility for the libraries of this project. Everything is hidden
// unless it carries one of these macros; each library defines its own
// *_BUILDING macro while it is compiled so that its exports are marked.
#pragma once

#if defined(_WIN32)
#define RESTCLIENT_EXPORT_SYMBOL __declspec(dllexport)
// Plain declarations on the importing side: every export is a function, which
// an import library reaches through its stub, and the same declarations then
// also serve programs that link the code statically (the module's tests).
#define RESTCLIENT_IMPORT_SYMBOL
#else
#define RESTCLIENT_EXPORT_SYMBOL __attribute__((visibility("default")))
#define RESTCLIENT_IMPORT_SYMBOL __attribute__((visibility("default")))
#endif

// The shared runtime library (tqshr190) is linked, not loaded.
#if defined(TQSHR_BUILDING)
#define TQSHR_API RESTCLIENT_EXPORT_SYMBOL
#else
#define TQSHR_API RESTCLIENT_IMPORT_SYMBOL
#endif

// The module's exports (restclientdll).
#if defined(RESTCLIENT_BUILDING)
#define RESTCLIENT_API RESTCLIENT_EXPORT_SYMBOL
#else
#define RESTCLIENT_API RESTCLIENT_IMPORT_SYMBOL
#endif

// Entry points that a library exports by name to be found at run time
// (CreateRestClient, LoadIDString, the component factories).
#define RESTCLIENT_ENTRY extern "C" RESTCLIENT_EXPORT_SYMBOL

// The calling convention of every exported function (the module's exports,
// the component factories, the shared runtime library's functions) and of
// the pointer types that hosts and the module call them through. On 32-bit
// Windows it is __cdecl: the caller pops the arguments, and the names stay
// undecorated in the export tables of both mingw-w64 and MSVC builds. Other
// platforms have one C convention. (Member functions of the interfaces are
// not affected: on 32-bit Windows they are __thiscall, `this` in ECX, the
// callee pops, with mingw-w64 g++ and MSVC alike.)
#if (defined(_WIN32) && defined(__i386__)) || defined(_M_IX86)
#define RESTCLIENT_CALL __cdecl
#else
#define RESTCLIENT_CALL
#endif
