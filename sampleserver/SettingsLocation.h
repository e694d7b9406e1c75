// Where the settings are when --settings does not say: the file that the
// build (and an install) puts beside the program.
#pragma once

#include <string>

namespace RESTClient::sampleserver {

inline constexpr const char* kSettingsFileName = "sample-server.conf";

// The path of kSettingsFileName in the program's own directory; the bare
// name when that directory cannot be found.
std::string DefaultSettingsPath();

}  // namespace RESTClient::sampleserver
