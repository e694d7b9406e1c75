/*
 * Takes the trace file's name from the Windows environment as UTF-16 and opens it for appending.
 */
#include <windows.h>

#include <cstdio>

#include "TraceFacts.h"

namespace RESTClient::trace {

namespace {

constexpr wchar_t kVariable[] = L"RESTCLIENT_TRACE_FILE";

}  // namespace

TraceFile TraceFile::FromEnvironment() noexcept {
  TraceFile file;
  try {
    const DWORD size = GetEnvironmentVariableW(kVariable, nullptr, 0);
    // The size counts the terminating null: 0 means unset, 1 empty.
    if (size <= 1) return file;
    file.path_.resize(size);
    const DWORD written = GetEnvironmentVariableW(kVariable, file.path_.data(), size);
    // If the variable grew between the calls, this is the size needed, not a length.
    if (written == 0 || written >= size) {
      file.path_.clear();
    } else {
      file.path_.resize(written);
    }
  } catch (...) {
    file.path_.clear();
  }
  return file;
}

std::FILE* TraceFile::OpenForAppend() const noexcept {
  return _wfopen(path_.c_str(), L"ab");
}

}  // namespace RESTClient::trace
