/*
 * Runs a program in a session of its own, with the chosen streams on a pseudo-terminal and the
 * others on temporary files. RunOnTerminal prepares the terminal and the files, spawns the child
 * and then gives up its own hold on the child's end. ReadTerminal collects output and types the
 * input until that end closes, WaitForChild then fetches the exit code, and the files are read
 * last, when the child has finished with them. Both waits share one deadline, set before the
 * spawn.
 */
#include "support/TerminalProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "support/ChildProcess.h"

namespace RESTClient::test {

namespace {

using Clock = std::chrono::steady_clock;

// Owns one file descriptor, with a negative value for none. reset() may be called early: it leaves
// -1 behind, so the destructor does not close a number that the process may have reused since.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// A file in the temporary folder, removed by the destructor.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& content) {
    const char* folder = std::getenv("TMPDIR");
    path_ = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
            "/terminal-program-XXXXXX";
    // mkstemp writes the real name over the X's in place, so path_ names the created file from
    // here on.
    const Descriptor fd(mkstemp(path_.data()));
    if (fd.get() < 0) throw std::runtime_error("mkstemp failed");
    if (write(fd.get(), content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
      throw std::runtime_error("cannot write " + path_);
    }
  }
  ~TemporaryFile() { unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }
  // Opens the file anew by its path, so reading starts at the first byte wherever the child's own
  // descriptor stands. A file that cannot be opened gives an empty string.
  std::string content() const {
    std::string text;
    const Descriptor fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
    char chunk[65536];
    for (ssize_t got; fd.get() >= 0 && (got = read(fd.get(), chunk, sizeof chunk)) > 0;) {
      text.append(chunk, static_cast<size_t>(got));
    }
    return text;
  }

 private:
  std::string path_;
};

// The terminal's mode: a terminal's defaults, but no output processing.
void SetTerminalMode(int slave) {
  termios mode{};
  if (tcgetattr(slave, &mode) != 0) throw std::runtime_error("tcgetattr failed");
  // With output processing on, a program's "\n" would arrive at the master as "\r\n" and
  // comparisons of exact output would fail.
  mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  // ICANON hands typed input to the program by lines, so a read there waits for the newline in the
  // input.
  mode.c_lflag |= ECHO | ICANON;
  if (tcsetattr(slave, TCSANOW, &mode) != 0) throw std::runtime_error("tcsetattr failed");
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  ioctl(slave, TIOCSWINSZ, &size);
}

// Reads the terminal until every holder of its other end has closed it,
// typing `settings.input` when its turn comes; kills the child at
// `deadline`.
void ReadTerminal(int master, pid_t pid, Clock::time_point deadline,
                  const TerminalSettings& settings, std::string& shown) {
  // Starts as true when there is nothing to type, which turns the search below off.
  bool typed = !settings.inputOnTerminal || settings.input.empty();
  bool killed = false;
  for (;;) {
    // Searches all that was shown so far, so a prompt split over two reads is still found. An
    // empty typeAfter matches at once, before the first poll.
    if (!typed && shown.find(settings.typeAfter) != std::string::npos) {
      typed = true;
      if (write(master, settings.input.data(), settings.input.size()) < 0) {
        throw std::runtime_error("cannot type on the terminal");
      }
    }
    pollfd ready{master, POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // The wait is what remains until the deadline: 250 ms left gives 250, a passed deadline gives
    // 0, which still reports output already waiting. After the kill it has no limit, because the
    // closing terminal ends it.
    const int count = poll(&ready, 1, killed ? -1 : static_cast<int>(left > 0 ? left : 0));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw std::runtime_error("poll failed");
    if (count == 0) {
      kill(pid, SIGKILL);  // the terminal's other end closes as it ends
      killed = true;
      continue;
    }
    char chunk[4096];
    // A hang-up also wakes poll, so this read is where the end shows, after any output still
    // buffered.
    const ssize_t got = read(master, chunk, sizeof chunk);
    if (got > 0) {
      shown.append(chunk, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return;  // EIO: the child and all it started have closed the terminal
    }
  }
}

// Its exit code; a child still running at `deadline` (one that closed its
// terminal streams early) is killed (-1).
int WaitForChild(pid_t pid, Clock::time_point deadline) {
  int status = 0;
  bool killed = false;
  for (;;) {
    // Polls without blocking while the deadline still counts, and blocks once the child has been
    // killed, so that it is reaped.
    const pid_t ended = waitpid(pid, &status, killed ? 0 : WNOHANG);
    // A child that calls exit(3) gives 3 and one ended by a signal gives -1. After a kill the
    // answer is -1 even if the child had just exited by itself.
    if (ended == pid) return killed || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
    if (ended < 0 && errno != EINTR) return -1;
    if (ended == 0 && Clock::now() >= deadline) {
      kill(pid, SIGKILL);
      killed = true;
    } else if (ended == 0) {
      // With no descriptors, poll is simply a sleep of 5 ms between two checks.
      poll(nullptr, 0, 5);
    }
  }
}

}  // namespace

TerminalResult RunOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                             const TerminalSettings& settings) {
  // O_NOCTTY keeps the terminal from becoming the test process's own controlling terminal, and
  // O_CLOEXEC keeps the master out of the child.
  const Descriptor master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (master.get() < 0 || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0) {
    throw std::runtime_error("no pseudo-terminal");
  }
  char slavePath[128];
  if (ptsname_r(master.get(), slavePath, sizeof slavePath) != 0) {
    throw std::runtime_error("ptsname_r failed");
  }
  // Opened before the spawn so that the mode is set before the child can read or write.
  Descriptor slave(open(slavePath, O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (slave.get() < 0) throw std::runtime_error("cannot open the terminal");
  SetTerminalMode(slave.get());

  const TemporaryFile input(settings.inputOnTerminal ? "" : settings.input);
  const TemporaryFile out("");
  const TemporaryFile err("");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child is a session leader (POSIX_SPAWN_SETSID): the first opening
  // of the terminal makes it the child's controlling terminal.
  const struct {
    bool onTerminal;
    int target;
    const std::string* file;
    int flags;
  } streams[] = {{settings.inputOnTerminal, STDIN_FILENO, &input.path(), O_RDONLY},
                 {settings.outputOnTerminal, STDOUT_FILENO, &out.path(), O_WRONLY},
                 {settings.errorsOnTerminal, STDERR_FILENO, &err.path(), O_WRONLY}};
  for (const auto& stream : streams) {
    // Each open lands directly on the stream's number. The files exist already, so no creation
    // flag is needed and the mode of 0 goes unused.
    posix_spawn_file_actions_addopen(&actions, stream.target,
                                     stream.onTerminal ? slavePath : stream.file->c_str(),
                                     stream.onTerminal ? O_RDWR : stream.flags, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec, so SIGPIPE is put back to its default in case the
  // test process ignores it.
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  std::vector<std::string> strings{program};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings, so neither vector of strings may change until posix_spawn
  // has returned. Both pointer arrays must end with a null.
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = ChildEnvironment(settings.environment);
  std::vector<char*> envp;
  for (std::string& s : environment) envp.push_back(s.data());
  envp.push_back(nullptr);

  const Clock::time_point deadline = Clock::now() + kChildTimeLimit;
  pid_t pid = -1;
  const int error =
      posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(error));
  // While this process held that end, reading the master would report no end after the child's
  // exit, and ReadTerminal would not return.
  slave.reset();  // the child's end alone holds it open now

  TerminalResult result;
  // Reading comes before waiting: a child that fills the terminal's buffer blocks until someone
  // reads it, and so would not exit.
  ReadTerminal(master.get(), pid, deadline, settings, result.terminal);
  result.exitCode = WaitForChild(pid, deadline);
  result.out = out.content();
  result.err = err.content();
  return result;
}

}  // namespace RESTClient::test
