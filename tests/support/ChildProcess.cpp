// The parts of RunningProgram that are the same on every system; reading
// the child's streams is the backend's (ChildProcessPosix.cpp,
// ChildProcessWin32.cpp).
#include "support/ChildProcess.h"

namespace RESTClient::test {

std::optional<std::string> RunningProgram::readLine() {
  for (;;) {
    const size_t end = pending_.find('\n');
    if (end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    char chunk[4096];
    const size_t got = readOutput(chunk, sizeof chunk);
    if (got == 0) return std::nullopt;
    pending_.append(chunk, got);
  }
}

ProgramResult RunningProgram::wait() {
  ProgramResult result;
  result.exitCode = waitForExit();
  while (std::optional<std::string> line = readLine()) result.out += *line + "\n";
  result.out += pending_;
  pending_.clear();
  result.err = collectErrors();
  return result;
}

}  // namespace RESTClient::test
