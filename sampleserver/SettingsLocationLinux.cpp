/*
 * Takes the program's folder from the /proc/self/exe link, so the result does not depend on the
 * current directory.
 */
#include "SettingsLocation.h"

#include <filesystem>
#include <system_error>

namespace RESTClient::sampleserver {

std::string DefaultSettingsPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return kSettingsFileName;
  return (program.parent_path() / kSettingsFileName).string();
}

}  // namespace RESTClient::sampleserver
