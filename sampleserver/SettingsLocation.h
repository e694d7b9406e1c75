// Where the settings are when --settings does not say: beside the program,
// where the build puts them (and an install on Windows, where everything
// lies in one folder), else in ../share/restclient/ from the program's
// folder, where an install on Linux puts them (bin/ and share/ side by
// side, so a copied or moved tree keeps finding them).
#pragma once

#include <filesystem>
#include <string>

namespace RESTClient::sampleserver {

inline constexpr const char* kSettingsFileName = "sample-server.conf";
// From the program's folder.
inline constexpr const char* kInstalledSettingsFolder = "../share/restclient";

// The first of the two places that holds a file; the one beside the
// program when neither does (the path that the error then names).
std::string SettingsPathFrom(const std::filesystem::path& programFolder);

// SettingsPathFrom() the program's own folder; the bare name when that
// folder cannot be found.
std::string DefaultSettingsPath();

}  // namespace RESTClient::sampleserver
