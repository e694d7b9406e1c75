// Programs under test, run as child processes with pipes for their standard
// streams. Children get the environment of the tests without proxy
// variables, so that nothing they send leaves 127.0.0.1, and without the
// RESTCLIENT_ variables of whoever runs the tests.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace RESTClient::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

struct RunSettings {
  std::string input;                     // written to its standard input, then closed
  bool outputToDevFull = false;          // stdout on /dev/full: every write fails
  std::vector<std::string> environment;  // "NAME=value" entries added for the child
};

// Runs `program` with `arguments` to its end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSettings& settings = {});

// A program left running: its stdout on a pipe, its stderr in a file read
// once it has ended, its stdin empty. Killed (SIGKILL) and reaped by the
// destructor if it is still running.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The next line of its stdout without "\n"; nullopt at the end of output.
  std::optional<std::string> readLine();
  // Sends `signal` to the child's PID and waits for its end: its exit code
  // (-1 when it did not exit normally), the rest of its stdout, its stderr.
  ProgramResult stop(int signal);
  // The same, for a child that ends by itself.
  ProgramResult wait();

 private:
  pid_t pid_ = -1;
  int outFd_ = -1;
  std::string errPath_;
  std::string pending_;
};

}  // namespace RESTClient::test
