// How the program ends: SIGINT or SIGTERM, or the end of its lifetime, so
// that a demo server never outlives its demo. On Windows, which has no such
// signals: Ctrl-C, Ctrl-Break or the console closing, or the event named
// "Local\restclient-stop-PID" (PID the program's process id in decimal)
// being set, which is how a program that started it asks it to stop.
#pragma once

#if !defined(_WIN32)
#include <signal.h>
#endif

namespace RESTClient::sampleserver {

class StopSignals {
 public:
  // Blocks SIGINT and SIGTERM in the calling thread, and so in every thread
  // it starts later: make it before any server thread. (On Windows: makes
  // the stop event and handles the console's Ctrl events.) Throws
  // std::runtime_error when the stop event cannot be made.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Waits for one of them for at most `seconds`; true when one came.
  bool wait(int seconds) const;

 private:
#if defined(_WIN32)
  void* stopEvent_ = nullptr;  // HANDLE
#else
  sigset_t signals_;
#endif
};

}  // namespace RESTClient::sampleserver
