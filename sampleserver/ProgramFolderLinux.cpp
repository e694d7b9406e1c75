/*
 * Finds the folder through /proc/self/exe, the kernel's link to the running program.
 */
#include <system_error>

#include "ProgramFolder.h"

namespace RESTClient::sampleserver {

std::optional<std::filesystem::path> ProgramFolder() {
  std::error_code error;
  // This overload reports a failure in `error` instead of throwing.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return std::nullopt;
  return program.parent_path();
}

}  // namespace RESTClient::sampleserver
