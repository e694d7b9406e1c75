// The server of the raw_response target: one thread on 127.0.0.1 (a free
// port) that takes one connection at a time, reads a request head, writes
// the answer it holds exactly as given and closes the connection. Made once
// per process and kept for every input, so an execution costs a connection
// or two and no thread. The destructor stops it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace RESTClient::fuzz {

class OneAnswerServer {
 public:
  OneAnswerServer();  // aborts when it cannot listen
  ~OneAnswerServer();
  OneAnswerServer(const OneAnswerServer&) = delete;
  OneAnswerServer& operator=(const OneAnswerServer&) = delete;

  uint16_t port() const noexcept { return port_; }
  // The answer to every request from now on.
  void setAnswer(std::string answer);

 private:
  void serveLoop();
  void answerOne(int fd);

  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::string answer_;
  std::thread thread_;
};

}  // namespace RESTClient::fuzz
