/*
 * Runs a program through two spawns and brings back its output and peak memory over one pipe.
 * RunChild starts the launcher with its stdout on the pipe; LaunchAndReportPeak, in that launcher,
 * lets the program inherit this stdout and appends the peak line after it has exited. RunChild
 * then cuts that line off again.
 */
#include "PeakMemoryChild.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

extern char** environ;

namespace RESTClient::bench {
namespace {

constexpr char kPeakLine[] = "\npeak ";

// Starts `arguments` with stdout to `outputFd` (-1: this program's); the
// child's id, or -1.
pid_t Spawn(const std::vector<std::string>& arguments, int outputFd, int closedFd) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (outputFd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, closedFd);
  }
  // The pointers lead into `arguments`, which outlives the call; the list must end with a null.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  const int spawned =
      posix_spawn(&child, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? child : -1;
}

}  // namespace

ChildResult RunChild(const std::string& self, const std::vector<std::string>& arguments) {
  ChildResult result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  std::vector<std::string> launched{self, kLauncherFlag};
  launched.insert(launched.end(), arguments.begin(), arguments.end());
  const pid_t child = Spawn(launched, pipeEnds[1], pipeEnds[0]);
  // While this process held a write end, the read loop below would never see end of file.
  close(pipeEnds[1]);
  char buffer[4096];
  // Drains the pipe before waiting: a child blocked on a full pipe would never exit.
  for (ssize_t got; child > 0 && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<size_t>(got));
  }
  close(pipeEnds[0]);
  int status = 0;
  if (child <= 0 || waitpid(child, &status, 0) != child) return result;
  // Searched from the end, since the launcher writes its line last and the program's output may
  // hold the same text.
  const size_t line = result.output.rfind(kPeakLine);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line == std::string::npos) return result;
  result.peakResidentBytes =
      std::strtoull(result.output.c_str() + line + std::strlen(kPeakLine), nullptr, 10);
  result.output.resize(line);
  result.succeeded = true;
  return result;
}

int LaunchAndReportPeak(const std::vector<std::string>& arguments) {
  // Puts text still buffered here ahead of what the child writes to the shared stdout.
  std::fflush(stdout);
  const pid_t child = Spawn(arguments, -1, -1);
  int status = 0;
  rusage usage{};
  if (child <= 0 || wait4(child, &status, 0, &usage) != child) return 1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 1;
  // ru_maxrss is in kB on Linux.
  std::printf("%s%zu\n", kPeakLine, static_cast<size_t>(usage.ru_maxrss) * 1024);
  return 0;
}

}  // namespace RESTClient::bench
