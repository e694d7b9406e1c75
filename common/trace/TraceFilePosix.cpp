#include <cstdio>
#include <cstdlib>

#include "TraceFacts.h"

namespace RESTClient::trace {

TraceFile TraceFile::FromEnvironment() noexcept {
  TraceFile file;
  const char* path = std::getenv(kTraceFileVariable);
  if (path == nullptr || *path == '\0') return file;
  try {
    file.path_ = path;
  } catch (...) {
    file.path_.clear();
  }
  return file;
}

void TraceFile::Append(std::string_view word, std::string_view text) const noexcept {
  if (path_.empty()) return;
  try {
    const std::string line = FormatFact(word, text);
    // One write of the whole line in append mode: lines of several writers
    // do not interleave.
    std::FILE* file = std::fopen(path_.c_str(), "ab");
    if (file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  } catch (...) {
    // Without memory the fact is lost; the exchange goes on.
  }
}

}  // namespace RESTClient::trace
