#include <dlfcn.h>

#include "LoadedLibrary.h"

namespace RESTClient::host {

DynamicLibrary::DynamicLibrary(const std::string& path) {
  // A library with missing dependencies fails here, with a message that
  // names them. RTLD_LAZY leaves the system libraries it brings to bind on
  // first use; the module itself is linked -z now, so a symbol that it
  // lacks fails here too, and not at its first call.
  handle_ = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = dlerror();
    loadError_ = error != nullptr ? error : "unknown loader error";
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* DynamicLibrary::find(const char* name) const noexcept {
  return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace RESTClient::host
