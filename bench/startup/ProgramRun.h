// One run of another program, timed from its start to its end, with the
// CPU time it used: what it wrote on stdout and how it ended. Its stderr goes to /dev/null.
#pragma once

#include <string>
#include <vector>

namespace RESTClient::bench {

struct ProgramRun {
  double seconds = 0;     // from the spawn to the end of wait4
  double cpuSeconds = 0;  // user and system time of the program itself
  int exitStatus = -1;    // the exit code; -1 when it did not exit normally
  std::string output;     // everything it wrote on stdout
};

// Runs `arguments[0]` (a path, or a name looked up in PATH) with those
// arguments and the current environment; throws std::runtime_error when it
// cannot be started.
ProgramRun RunProgram(const std::vector<std::string>& arguments);

}  // namespace RESTClient::bench
