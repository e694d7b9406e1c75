/*
 * Takes the trace file's name from the environment and opens it for appending on POSIX.
 */
#include <cstdio>
#include <cstdlib>

#include "TraceFacts.h"

namespace RESTClient::trace {

TraceFile TraceFile::FromEnvironment() noexcept {
  TraceFile file;
  const char* path = std::getenv(kTraceFileVariable);
  if (path == nullptr || *path == '\0') return file;
  try {
    // Copied, since a later setenv may invalidate getenv's pointer.
    file.path_ = path;
  } catch (...) {
    file.path_.clear();
  }
  return file;
}

std::FILE* TraceFile::OpenForAppend() const noexcept {
  return std::fopen(path_.c_str(), "ab");
}

}  // namespace RESTClient::trace
