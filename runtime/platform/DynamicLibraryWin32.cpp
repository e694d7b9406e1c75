// The system loader on Windows. A full path loads with its own directory
// searched for the library's dependencies (LOAD_WITH_ALTERED_SEARCH_PATH);
// a bare name goes through the standard search (the program's directory,
// the system directories, the working directory, PATH), which on Windows
// first matches a module of that name already loaded, wherever it lies.
// No error box is shown for a library that cannot be loaded.
#include <windows.h>

#include <string>

#include "platform/DynamicLibrary.h"

namespace RESTClient::platform {
namespace {

// False when the text is not valid UTF-8 (it never is a path then).
bool Utf8ToWide(const std::string& utf8, std::wstring& wide) {
  if (utf8.empty()) return false;
  const int length = static_cast<int>(utf8.size());
  const int needed =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, nullptr, 0);
  if (needed <= 0) return false;
  wide.resize(static_cast<size_t>(needed));
  return ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, wide.data(),
                               needed) == needed;
}

bool WideToUtf8(const std::wstring& wide, std::string& utf8) {
  const int length = static_cast<int>(wide.size());
  const int needed = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length,
                                           nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  utf8.resize(static_cast<size_t>(needed));
  return ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide.data(), length, utf8.data(),
                               needed, nullptr, nullptr) == needed;
}

// The path of a loaded module, however long.
bool ModulePath(HMODULE module, std::wstring& path) {
  path.resize(MAX_PATH);
  while (true) {
    const DWORD size = static_cast<DWORD>(path.size());
    const DWORD length = ::GetModuleFileNameW(module, path.data(), size);
    if (length == 0) return false;
    if (length < size) {
      path.resize(length);
      return true;
    }
    path.resize(2 * path.size());
  }
}

}  // namespace

void* OpenDynamicLibrary(const std::string& path) noexcept {
  try {
    std::wstring wide;
    if (!Utf8ToWide(path, wide)) return nullptr;
    const bool fullPath = wide.find_first_of(L"\\/") != std::wstring::npos;
    // The loader's own separator: a full path with '/' may not load.
    for (wchar_t& unit : wide) {
      if (unit == L'/') unit = L'\\';
    }
    DWORD previousMode = 0;
    const bool quiet = ::SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX,
                                            &previousMode) != FALSE;
    HMODULE library =
        ::LoadLibraryExW(wide.c_str(), nullptr, fullPath ? LOAD_WITH_ALTERED_SEARCH_PATH : 0);
    if (quiet) ::SetThreadErrorMode(previousMode, nullptr);
    return library;
  } catch (...) {
    return nullptr;
  }
}

void CloseDynamicLibrary(void* library) noexcept {
  ::FreeLibrary(static_cast<HMODULE>(library));
}

// GetProcAddress looks at the module's own export table only.
void* FindLibraryExport(void* library, const char* name) noexcept {
  return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(library), name));
}

std::string DirectoryOfModuleAt(const void* address) {
  HMODULE module = nullptr;
  if (::GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(address), &module) == FALSE) {
    return {};
  }
  std::wstring path;
  if (!ModulePath(module, path)) return {};
  const size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  path.resize(separator);
  std::string directory;
  return WideToUtf8(path, directory) ? directory : std::string();
}

}  // namespace RESTClient::platform
