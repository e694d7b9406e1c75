/*
 * Finds the program's folder by resolving a symbolic link and cutting off the file name.
 */
#include <unistd.h>

#include <climits>

#include "ProgramLocation.h"

namespace RESTClient::host {

std::optional<std::string> ProgramDirectory() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink cuts a long target silently, so a full buffer counts as failure.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path) return std::nullopt;
  const std::string program(path, static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  return program.substr(0, slash);
}

}  // namespace RESTClient::host
