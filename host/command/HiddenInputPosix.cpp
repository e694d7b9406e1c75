#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "HiddenInput.h"

namespace RESTClient::host {

namespace {

// The longest line taken; a password is far shorter.
constexpr size_t kLongestLine = 64 * 1024;

// What a signal's handler restores: the terminal's settings before the
// echo went off.
volatile sig_atomic_t restoreFd = -1;
termios restoreSettings{};

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void RestoreAndRaise(int signal) {
  if (restoreFd >= 0) tcsetattr(restoreFd, TCSAFLUSH, &restoreSettings);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// The echo off while it lives; the terminal's settings and the signals'
// handlers as they were afterwards.
class EchoOff {
 public:
  EchoOff(int fd, const termios& settings) : fd_(fd) {
    restoreSettings = settings;
    restoreFd = fd;
    struct sigaction action {};
    action.sa_handler = RestoreAndRaise;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &action, &previous_[i]);
    }
    termios quiet = settings;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHOE | ECHOK | ECHONL);
    quiet.c_lflag |= ICANON;
    tcsetattr(fd, TCSAFLUSH, &quiet);
  }
  ~EchoOff() {
    tcsetattr(fd_, TCSANOW, &restoreSettings);
    restoreFd = -1;
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
      sigaction(kEndingSignals[i], &previous_[i], nullptr);
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  int fd_;
  struct sigaction previous_[std::size(kEndingSignals)]{};
};

void WriteAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t count = write(fd, text.data() + written, text.size() - written);
    if (count <= 0) return;
    written += static_cast<size_t>(count);
  }
}

std::string ReadLine(int fd) {
  std::string line;
  char c = 0;
  while (line.size() < kLongestLine && read(fd, &c, 1) == 1 && c != '\n') line += c;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> ReadHiddenLine(const std::string& prompt) {
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios settings{};
  if (tcgetattr(fd, &settings) != 0) {
    close(fd);
    return std::nullopt;
  }
  std::string line;
  {
    // Off before the prompt shows: nothing typed at it is echoed.
    const EchoOff echoOff(fd, settings);
    WriteAll(fd, prompt);
    line = ReadLine(fd);
  }
  // The line end that the echo left out.
  WriteAll(fd, "\n");
  close(fd);
  return line;
}

}  // namespace RESTClient::host
