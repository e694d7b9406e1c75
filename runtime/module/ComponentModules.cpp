/*
 * Keeps three process-wide module handles and fills them on demand: an accessor hands out a
 * reference, which LoadCheckedModule tests and sets under one mutex.
 */
#include "module/ComponentModules.h"

#include <mutex>

#include "restclient/SharedRuntime.h"

namespace RESTClient {
namespace {
platform::HMODULE transportModule = nullptr;
platform::HMODULE compressionModule = nullptr;
platform::HMODULE oauthModule = nullptr;
// Guards the three handles.
std::mutex moduleLock;
}  // namespace

platform::HMODULE& TransportModule() noexcept {
  return transportModule;
}
platform::HMODULE& CompressionModule() noexcept {
  return compressionModule;
}
platform::HMODULE& OAuthModule() noexcept {
  return oauthModule;
}

platform::HMODULE LoadCheckedModule(platform::HMODULE& handle, const char16_t* fileName) noexcept {
  try {
    // Held through the check and the load, so threads racing for one module load it once.
    std::lock_guard lock(moduleLock);
    if (handle != nullptr) return handle;
    if (ShrModuleCheck(fileName) == 0) return nullptr;
    handle = platform::LoadLibraryW(fileName);
    return handle;
  } catch (...) {
    // Locking can throw, which noexcept would turn into termination.
    return nullptr;
  }
}

}  // namespace RESTClient
