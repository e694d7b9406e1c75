// The host's shared runtime library, tqshr190: the heap of the module and the
// decision which sibling components may be loaded.
//
// The first three functions are what the module relies on. The rest are
// controls for hosts and tests: they script allocation failures, count live
// blocks, and set the module-check policy. The library is thread-safe.
//
// On Windows (tqshr190.dll) the three are exported by ordinal only, without
// names, and the module imports them so:
//   ordinal 1  ShrAllocate      ordinal 2  ShrRelease
//   ordinal 3  ShrModuleCheck
// The controls are exported by name (ordinals 10 to 17, in the order below).
// A program that links the import library (libtqshr190.dll.a) calls all of
// them by these declarations. Every function is RESTCLIENT_CALL (__cdecl on
// 32-bit Windows).
#pragma once

#include <cstddef>
#include <cstdint>

#include "restclient/Export.h"

namespace RESTClient {

extern "C" {

// A block of at least `size` bytes (content unspecified), or null when no
// memory is left or a scripted failure applies. Size 0 gives a unique block.
TQSHR_API void* RESTCLIENT_CALL ShrAllocate(uint32_t size) noexcept;

// Returns a block that ShrAllocate gave. Null is ignored.
TQSHR_API void RESTCLIENT_CALL ShrRelease(void* block) noexcept;

// Non-zero when the component module `fileName` (NUL-terminated UTF-16, for
// example u"tqhttpclient190.dll") may be loaded, 0 when it must not be.
// Names compare without regard to ASCII case.
TQSHR_API int32_t RESTCLIENT_CALL ShrModuleCheck(const char16_t* fileName) noexcept;

// --- Allocation controls -------------------------------------------------

// The `n`th allocation from now fails (1: the next one); only that one.
// 0 cancels a pending scripted failure.
TQSHR_API void RESTCLIENT_CALL ShrFailNthAllocation(uint32_t n) noexcept;

// While `on` is non-zero every allocation fails.
TQSHR_API void RESTCLIENT_CALL ShrFailAllAllocations(int32_t on) noexcept;

// Blocks given out and not yet released, and the bytes they were asked for.
TQSHR_API uint64_t RESTCLIENT_CALL ShrLiveBlocks() noexcept;
TQSHR_API uint64_t RESTCLIENT_CALL ShrLiveBytes() noexcept;

// Allocations attempted since the process started, failed ones included.
TQSHR_API uint64_t RESTCLIENT_CALL ShrAllocationCount() noexcept;

// --- Module-check policy -------------------------------------------------

// From now on ShrModuleCheck answers 0 for `fileName` (ASCII case ignored).
TQSHR_API void RESTCLIENT_CALL ShrRefuseModule(const char16_t* fileName) noexcept;

// Back to the default policy: every module may be loaded.
TQSHR_API void RESTCLIENT_CALL ShrAllowAllModules() noexcept;

// How often ShrModuleCheck has been asked since the process started.
TQSHR_API uint64_t RESTCLIENT_CALL ShrModuleCheckCount() noexcept;

}  // extern "C"

}  // namespace RESTClient
