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
    if (size <= 1) return file;
    file.path_.resize(size);
    const DWORD written = GetEnvironmentVariableW(kVariable, file.path_.data(), size);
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

void TraceFile::Append(std::string_view word, std::string_view text) const noexcept {
  if (path_.empty()) return;
  try {
    const std::string line = FormatFact(word, text);
    std::FILE* file = _wfopen(path_.c_str(), L"ab");
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  } catch (...) {
    // Without memory the fact is lost; the exchange goes on.
  }
}

}  // namespace RESTClient::trace
