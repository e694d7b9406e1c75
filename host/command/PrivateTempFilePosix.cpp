/*
 * Creates an empty temporary file and hands back its name, not an open descriptor.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "PrivateTempFile.h"

namespace RESTClient::host {

std::optional<std::string> MakePrivateTempFile() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return std::nullopt;
  std::string name = (folder / "restclient-trace-XXXXXX").string();
  // mkstemp writes the chosen name over the X's, so `name` must be mutable.
  const int fd = mkstemp(name.data());
  if (fd < 0) return std::nullopt;
  // Closing keeps the file, so the name stays taken.
  close(fd);
  return name;
}

}  // namespace RESTClient::host
