// The folder that holds the running program, for the files that lie around
// it.
#pragma once

#include <filesystem>
#include <optional>

namespace RESTClient::sampleserver {

// The program's folder; none when the system cannot tell.
std::optional<std::filesystem::path> ProgramFolder();

}  // namespace RESTClient::sampleserver
