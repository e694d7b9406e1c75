/*
 * Picks the settings path by looking for a regular file beside the program and then in the
 * installed folder, and falls back to the bare file name when the program's folder is unknown.
 */
#include "SettingsLocation.h"

#include <system_error>

#include "ProgramFolder.h"

namespace RESTClient::sampleserver {

std::string SettingsPathFrom(const std::filesystem::path& programFolder) {
  const std::filesystem::path beside = programFolder / kSettingsFileName;
  const std::filesystem::path installed =
      (programFolder / kInstalledSettingsFolder / kSettingsFileName).lexically_normal();
  std::error_code ignored;
  // A failed query counts as no file, so nothing is thrown here.
  if (!std::filesystem::is_regular_file(beside, ignored) &&
      std::filesystem::is_regular_file(installed, ignored)) {
    return installed.string();
  }
  // The settings file is opened by a narrow name, as the arguments come.
  return beside.string();
}

std::string DefaultSettingsPath() {
  const std::optional<std::filesystem::path> folder = ProgramFolder();
  return folder ? SettingsPathFrom(*folder) : kSettingsFileName;
}

}  // namespace RESTClient::sampleserver
