// restclient-sample-server run as a child process: stdout on a pipe for its
// first line, stderr into a file read once it has ended.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace RESTClient::sampleserver::test {

struct Ended {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
};

class ServerProcess {
 public:
  explicit ServerProcess(const std::vector<std::string>& arguments);
  ~ServerProcess();  // kills (SIGKILL) and reaps it if it still runs
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // The next line of its stdout without "\n"; nothing at the end of output.
  std::optional<std::string> readLine();
  // Sends `signal` to its PID, waits for its end and reads what it wrote.
  Ended stop(int signal);
  // Waits for it to end by itself.
  Ended wait();

 private:
  Ended reap();

  pid_t pid_ = -1;
  int outFd_ = -1;
  std::string errPath_;
  std::string pending_;
};

}  // namespace RESTClient::sampleserver::test
