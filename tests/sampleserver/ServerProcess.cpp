#include "ServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace RESTClient::sampleserver::test {

ServerProcess::ServerProcess(const std::vector<std::string>& arguments) {
  char errTemplate[] = "/tmp/sample-server-stderr-XXXXXX";
  const int errFd = mkstemp(errTemplate);
  if (errFd < 0) throw std::runtime_error("mkstemp failed");
  errPath_ = errTemplate;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> strings{SAMPLE_SERVER_PROGRAM};
  strings.insert(strings.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const int error =
      posix_spawn(&pid_, SAMPLE_SERVER_PROGRAM, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(errFd);
  outFd_ = out[0];
  if (error != 0) {
    pid_ = -1;
    throw std::runtime_error(std::string("cannot start the server: ") + std::strerror(error));
  }
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    reap();
  }
  if (outFd_ >= 0) close(outFd_);
  unlink(errPath_.c_str());
}

std::optional<std::string> ServerProcess::readLine() {
  for (;;) {
    const size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    char chunk[4096];
    const ssize_t got = read(outFd_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    pending_.append(chunk, static_cast<size_t>(got));
  }
}

Ended ServerProcess::stop(int signal) {
  if (pid_ > 0) kill(pid_, signal);
  return reap();
}

Ended ServerProcess::wait() {
  return reap();
}

Ended ServerProcess::reap() {
  Ended ended;
  int status = 0;
  while (pid_ > 0 && waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  ended.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  while (std::optional<std::string> line = readLine()) ended.out += *line + "\n";
  ended.out += pending_;
  pending_.clear();
  std::ifstream err(errPath_);
  std::ostringstream text;
  text << err.rdbuf();
  ended.err = text.str();
  return ended;
}

}  // namespace RESTClient::sampleserver::test
