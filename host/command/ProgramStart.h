// What the program takes from the system as it starts: its arguments and
// environment as UTF-8 (the text it works in), and standard streams that
// pass bytes unchanged. ProgramStartPosix.cpp takes them as they come;
// ProgramStartWin32.cpp reads the UTF-16 command line and environment and
// turns off the C runtime's CRLF translation.
#pragma once

#include <string>
#include <vector>

namespace RESTClient::host {

// The arguments after the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// stdin, stdout and stderr in binary mode: a body read or printed keeps its
// bytes, a "\n" stays one byte.
void UseBinaryStandardStreams();

// The value of an environment variable, null when it is unset. The text
// stays valid until the variable is asked for again.
const char* EnvironmentVariable(const char* name);

// Sets an environment variable of the program, where the libraries it
// loads (the transport, the OAuth component) read it; `value` is UTF-8 (on
// Windows set as UTF-16). False when the system refuses.
bool SetProgramEnvironment(const char* name, const std::string& value);
void UnsetProgramEnvironment(const char* name);

}  // namespace RESTClient::host
