#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>

#include "platform/DynamicLibrary.h"

namespace RESTClient::platform {
namespace {

struct FreeDeleter {
  void operator()(char* text) const noexcept { free(text); }
};

const link_map* LinkMapOfAddress(const void* address, Dl_info& info) noexcept {
  void* map = nullptr;
  if (dladdr1(address, &info, &map, RTLD_DL_LINKMAP) == 0) return nullptr;
  return static_cast<const link_map*>(map);
}

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return {};
  return std::string(path, static_cast<size_t>(length));
}

}  // namespace

void* OpenDynamicLibrary(const std::string& path) noexcept {
  // Lazy: what a component brings (libcurl and its chain) binds on first
  // use; the components themselves are linked -z now and bind at once.
  return dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
}

void CloseDynamicLibrary(void* library) noexcept {
  dlclose(library);
}

void* FindLibraryExport(void* library, const char* name) noexcept {
  void* address = dlsym(library, name);
  if (address == nullptr) return nullptr;
  link_map* own = nullptr;
  if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0) return nullptr;
  Dl_info info;
  return LinkMapOfAddress(address, info) == own ? address : nullptr;
}

std::string DirectoryOfModuleAt(const void* address) {
  Dl_info info;
  const link_map* map = LinkMapOfAddress(address, info);
  if (map == nullptr) return {};
  // The program itself has no name in its link map (and dladdr reports it
  // as argv[0], which may be relative to a directory left long ago).
  std::string path = map->l_name != nullptr && map->l_name[0] != '\0' ? map->l_name : ProgramPath();
  if (!path.empty() && path.front() != '/') {
    const std::unique_ptr<char, FreeDeleter> absolute(realpath(path.c_str(), nullptr));
    path = absolute != nullptr ? absolute.get() : "";
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace RESTClient::platform
