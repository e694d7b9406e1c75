// On a terminal, the time a request has taken so far: one line on stderr,
// "receiving… 3 s", shown from the end of its first second (a fast request
// shows nothing) and updated each second by a thread of its own, then
// erased (carriage return, spaces, carriage return: no terminal escape that
// a Windows console would print) as soon as the request is done, so that
// the -v lines and the messages that follow start on a clean line.
#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace RESTClient::host {

class ElapsedIndicator {
 public:
  // Shows nothing unless `shown`.
  ElapsedIndicator(bool shown, std::FILE* err);
  // Erases the line; returns once nothing more can be written.
  ~ElapsedIndicator();
  ElapsedIndicator(const ElapsedIndicator&) = delete;
  ElapsedIndicator& operator=(const ElapsedIndicator&) = delete;

 private:
  void run();

  std::FILE* err_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};

// Whether a run shows the indicator: stderr is a terminal and -s is not
// given.
bool ShowsElapsedTime(bool silent);

// `send()` with the indicator around it.
template <class Send>
auto WithElapsedIndicator(bool shown, Send&& send) {
  const ElapsedIndicator indicator(shown, stderr);
  return send();
}

}  // namespace RESTClient::host
