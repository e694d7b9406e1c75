#include <windows.h>

#include <algorithm>

#include "LoadedLibrary.h"
#include "Utf8.h"

namespace RESTClient::host {

namespace {

// The system's text for a Win32 error, without its line end.
std::string ErrorText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::u16string message(text, text + length);
  if (text != nullptr) LocalFree(text);
  while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' ||
                              message.back() == u' ' || message.back() == u'.')) {
    message.pop_back();
  }
  const std::string code = "error " + std::to_string(error);
  return message.empty() ? code : Utf8FromUtf16(message) + " (" + code + ")";
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path) {
  const std::optional<std::u16string> wide = Utf16FromUtf8(path);
  if (!wide) {
    loadError_ = path + ": the path is not valid UTF-8";
    return;
  }
  // The loader's own separator: with LOAD_WITH_ALTERED_SEARCH_PATH a path
  // with '/' may not load. That flag looks for the libraries that it imports
  // in its own folder first, as the loader of a host does. No error box: the
  // message says what failed.
  std::wstring file(wide->begin(), wide->end());
  std::replace(file.begin(), file.end(), L'/', L'\\');
  DWORD previousMode = 0;
  const bool quiet =
      SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode) != 0;
  handle_ = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  const DWORD error = GetLastError();
  if (quiet) SetThreadErrorMode(previousMode, nullptr);
  if (handle_ == nullptr) loadError_ = path + ": " + ErrorText(error);
}

DynamicLibrary::~DynamicLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::find(const char* name) const noexcept {
  if (handle_ == nullptr) return nullptr;
  // A function's address as an object pointer, as dlsym gives it.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace RESTClient::host
