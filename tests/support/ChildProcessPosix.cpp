/*
 * Starts child processes with posix_spawn and collects their output and exit code. RunProgram does
 * it in one call: it sets up three pipes, spawns the child, lets Exchange pass input and output
 * through a poll loop, then reaps the child with WaitForExit. RunningProgram keeps the child
 * between calls, with stdout on a pipe and stderr in a temporary file that is read after the
 * child's end. Both build the child's streams with FileActions and start it through Spawn, which
 * also sets its environment and signal handling.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace RESTClient::test {

namespace {

bool IsProxyVariable(std::string_view entry) {
  // For "HTTP_PROXY=x" the name is "HTTP_PROXY"; an entry without '=' is taken whole, as substr
  // stops at its end. Case is ignored because both spellings are in use.
  const std::string_view name = entry.substr(0, entry.find('='));
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "http_proxy" || lower == "https_proxy" || lower == "all_proxy";
}

bool IsInherited(std::string_view entry) {
  return !IsProxyVariable(entry) && !entry.starts_with("RESTCLIENT_");
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& added) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (IsInherited(*entry)) environment.emplace_back(*entry);
  }
  // Added entries are not filtered, so a test can still pass a RESTCLIENT_ variable on purpose.
  environment.insert(environment.end(), added.begin(), added.end());
  return environment;
}

namespace {

// Owns argv and envp arrays for posix_spawn.
struct SpawnArguments {
  std::vector<std::string> strings;
  std::vector<std::string> environment;
  std::vector<char*> argv;
  std::vector<char*> envp;

  SpawnArguments(const std::string& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& added) {
    strings.push_back(program);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings themselves, so they are taken only once the vector is
    // complete: a later push_back could move the strings and leave the pointers dangling. The same
    // holds for envp, and for a copy of this struct.
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    environment = ChildEnvironment(added);
    for (std::string& s : environment) envp.push_back(s.data());
    envp.push_back(nullptr);
  }
};

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int fds[2];
    // Close-on-exec keeps these descriptors out of the child, whose dup2 copies do not carry the
    // flag. Without it the child would hold the write end of its own stdin and never see the input
    // end.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
    read = fds[0];
    write = fds[1];
  }
};

class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  void moveTo(int fd, int target) { posix_spawn_file_actions_adddup2(&actions_, fd, target); }
  void open(int target, const char* path, int flags) {
    posix_spawn_file_actions_addopen(&actions_, target, path, flags, 0);
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The tests ignore SIGPIPE, so that a child that exits before it has read its
// input cannot end them; the child gets the default disposition back.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    // Without this flag posix_spawn ignores the signal set above.
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;

  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

pid_t Spawn(const std::string& program, const std::vector<std::string>& arguments,
            const FileActions& actions, const std::vector<std::string>& environment = {}) {
  signal(SIGPIPE, SIG_IGN);
  SpawnArguments spawnArguments(program, arguments, environment);
  const SpawnAttributes attributes;
  pid_t pid = -1;
  // posix_spawn returns the error number itself instead of setting errno.
  const int error = posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(),
                                spawnArguments.argv.data(), spawnArguments.envp.data());
  if (error != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
  return pid;
}

using Clock = std::chrono::steady_clock;

int ExitCodeOf(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Its exit code; a child still running at `deadline` is killed (-1).
int WaitForExit(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  for (;;) {
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid) return ExitCodeOf(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The second waitpid blocks until the killed child is reaped, so that no zombie stays behind.
  kill(pid, SIGKILL);
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return -1;
}

// Writes `input` and reads both outputs until they end, without blocking on
// one while the child waits for the other; kills the child at `deadline`.
void Exchange(pid_t pid, Clock::time_point deadline, int inFd, const std::string& input, int outFd,
              int errFd, ProgramResult& result) {
  size_t written = 0;
  if (input.empty()) {
    close(inFd);
    inFd = -1;
  }
  bool killed = false;
  while (outFd >= 0 || errFd >= 0) {
    // poll skips negative descriptors, so setting one to -1 after closing it takes it out of the
    // loop while the array keeps its three places.
    pollfd fds[3] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}, {inFd, POLLOUT, 0}};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A deadline already past must give 0: a negative timeout would make poll wait without end.
    // That is wanted only after the kill, when the pipes are left to close.
    const int ready =
        poll(fds, 3, killed ? -1 : static_cast<int>(std::max<int64_t>(left.count(), 0)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("poll failed");
    }
    if (ready == 0) {
      kill(pid, SIGKILL);  // its pipes close as it ends
      killed = true;
      continue;
    }
    if (fds[2].revents != 0) {
      const ssize_t sent = write(inFd, input.data() + written, input.size() - written);
      if (sent > 0) written += static_cast<size_t>(sent);
      // With SIGPIPE ignored, writing to a child that has closed its stdin fails with an error;
      // the remaining input is dropped and its output is still read.
      if (sent <= 0 || written == input.size()) {
        close(inFd);
        inFd = -1;
      }
    }
    int* ends[2] = {&outFd, &errFd};
    std::string* texts[2] = {&result.out, &result.err};
    for (int i = 0; i < 2; ++i) {
      if (fds[i].revents == 0) continue;
      char chunk[65536];
      const ssize_t got = read(*ends[i], chunk, sizeof chunk);
      if (got > 0) {
        texts[i]->append(chunk, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(*ends[i]);
        *ends[i] = -1;
      }
    }
  }
  // Both outputs can end before the child has taken all of its input.
  if (inFd >= 0) close(inFd);
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const RunSettings& settings) {
  Pipe in, out, err;
  FileActions actions;
  actions.moveTo(in.read, STDIN_FILENO);
  if (settings.outputRefused) {
    actions.open(STDOUT_FILENO, "/dev/full", O_WRONLY);
  } else {
    actions.moveTo(out.write, STDOUT_FILENO);
  }
  actions.moveTo(err.write, STDERR_FILENO);
  // One deadline covers the exchange and the wait for the exit together.
  const Clock::time_point deadline = Clock::now() + kChildTimeLimit;
  const pid_t pid = Spawn(program, arguments, actions, settings.environment);
  close(in.read);
  // The read end reports the end only when no write end is open, so the parent must give up its
  // own. With outputRefused nobody else holds one, and out ends at once, empty.
  close(out.write);
  close(err.write);

  ProgramResult result;
  Exchange(pid, deadline, in.write, settings.input, out.read, err.read, result);
  result.exitCode = WaitForExit(pid, deadline);
  return result;
}

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  const char* folder = std::getenv("TMPDIR");
  std::string errTemplate =
      std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/program-stderr-XXXXXX";
  // mkstemp replaces the X's in place, so errTemplate holds the real path afterwards.
  const int errFd = mkstemp(errTemplate.data());
  if (errFd < 0) throw std::runtime_error("mkstemp failed");
  errPath_ = errTemplate;
  Pipe out;
  FileActions actions;
  actions.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  actions.moveTo(out.write, STDOUT_FILENO);
  actions.moveTo(errFd, STDERR_FILENO);
  // The destructor does not run for an object whose constructor throws, so the temporary file has
  // to be removed here.
  try {
    pid_ = Spawn(program, arguments, actions);
  } catch (...) {
    close(errFd);
    unlink(errPath_.c_str());
    throw;
  }
  close(errFd);
  close(out.write);
  outFd_ = out.read;
}

RunningProgram::~RunningProgram() {
  if (pid_ > 0) {
    kill();
    wait();
  }
  if (outFd_ >= 0) close(outFd_);
  unlink(errPath_.c_str());
}

size_t RunningProgram::readOutput(char* buffer, size_t capacity) {
  for (;;) {
    const ssize_t got = read(outFd_, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    // A read error counts as the end of the output, since readLine stops at 0.
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
}

void RunningProgram::kill() {
  // The check matters: kill with pid -1 would signal every process the tests may signal.
  if (pid_ > 0) ::kill(pid_, SIGKILL);
}

ProgramResult RunningProgram::stop(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
  return wait();
}

int RunningProgram::waitForExit() {
  // The time limit starts with this call, not with the start of the child.
  const int exitCode = pid_ > 0 ? WaitForExit(pid_, Clock::now() + kChildTimeLimit) : -1;
  // Once reaped, the number may go to another process; -1 keeps kill, stop and the destructor from
  // using it again.
  pid_ = -1;
  return exitCode;
}

std::string RunningProgram::collectErrors() {
  std::ifstream err(errPath_);
  std::ostringstream text;
  text << err.rdbuf();
  return text.str();
}

}  // namespace RESTClient::test
