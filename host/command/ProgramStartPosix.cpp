/*
 * Passes arguments and environment through to the C library as plain bytes, without conversion or
 * a UTF-8 check.
 */
#include <cstdlib>

#include "ProgramStart.h"

namespace RESTClient::host {

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

// POSIX streams never translate line ends.
void UseBinaryStandardStreams() {}

const char* EnvironmentVariable(const char* name) {
  // Points into the environment itself, not to a copy.
  return std::getenv(name);
}

bool SetProgramEnvironment(const char* name, const std::string& value) {
  // The 1 lets the new value overwrite an existing one.
  return setenv(name, value.c_str(), 1) == 0;
}

void UnsetProgramEnvironment(const char* name) {
  unsetenv(name);
}

}  // namespace RESTClient::host
