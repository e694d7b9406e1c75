// Programs under test, run as child processes with pipes for their standard
// streams: posix_spawn on Linux (ChildProcessPosix.cpp), CreateProcessW on
// Windows (ChildProcessWin32.cpp); what the two share, in ChildProcess.cpp. Children get the
// environment of the tests without proxy variables, so that nothing they send leaves 127.0.0.1, and
// without the RESTCLIENT_ variables of whoever runs the tests. Arguments and
// the program's path are UTF-8; on Windows they reach the child as UTF-16,
// its command line quoted so that it parses back into the same arguments.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace RESTClient::test {

struct ProgramResult {
  int exitCode = -1;  // -1 when the program did not exit normally (or was ended)
  std::string out;
  std::string err;
};

// How long a child may run before it is ended (its exit code is then -1):
// a program that hangs fails its test instead of outliving it.
inline constexpr std::chrono::seconds kChildTimeLimit{100};

struct RunSettings {
  std::string input;  // written to its standard input, then closed
  // Its stdout refuses every write: /dev/full on Linux (ENOSPC), on Windows
  // a pipe whose reading end is closed.
  bool outputRefused = false;
  std::vector<std::string> environment;  // "NAME=value" entries added for the child
};

#if !defined(_WIN32)
// The environment of a child: the tests' own without the variables above,
// then `added`.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added);
#endif

// Runs `program` with `arguments` to its end, or for kChildTimeLimit.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSettings& settings = {});

// A program left running: its stdout on a pipe, its stdin empty. Ended and
// waited for by the destructor if it is still running.
//
// Windows has no signals: stop() sets the event named
// "Local\restclient-stop-PID" (PID in decimal), which the project's programs
// that run until stopped (the sample server) wait on as on SIGINT and
// SIGTERM; a program without that event, or still running after
// kChildTimeLimit, is ended.
class RunningProgram {
 public:
  RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // The next line of its stdout without "\n"; nullopt at the end of output.
  std::optional<std::string> readLine();
  // Sends `signal` (SIGINT, SIGTERM) to the child and waits for its end: its
  // exit code (-1 when it did not exit normally), the rest of its stdout,
  // its stderr.
  ProgramResult stop(int signal);
  // The same, for a child that ends by itself.
  ProgramResult wait();

 private:
  // Ends the child at once (SIGKILL, TerminateProcess).
  void kill();
  int waitForExit();
  // The next bytes of its stdout into `buffer`: their count, 0 at the end.
  size_t readOutput(char* buffer, size_t capacity);
  // All of its stderr, once it has ended.
  std::string collectErrors();

#if defined(_WIN32)
  void* process_ = nullptr;  // HANDLE
  unsigned long processId_ = 0;
  void* outPipe_ = nullptr;  // HANDLE
  void* errPipe_ = nullptr;  // HANDLE, read by errReader_ into err_
  std::thread errReader_;
  std::string err_;
  bool killed_ = false;
#else
  int pid_ = -1;
  int outFd_ = -1;
  std::string errPath_;
#endif
  std::string pending_;
};

}  // namespace RESTClient::test
