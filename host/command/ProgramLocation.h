// Where the running program lies, so that it finds the module that was
// installed with it.
#pragma once

#include <optional>
#include <string>

namespace RESTClient::host {

// The folder of the program's own file (UTF-8), without a trailing
// separator: /proc/self/exe on Linux (ProgramLocationLinux.cpp),
// GetModuleFileNameW on Windows (ProgramLocationWin32.cpp); nullopt
// when the system cannot tell.
std::optional<std::string> ProgramDirectory();

}  // namespace RESTClient::host
