// How the program ends: SIGINT or SIGTERM, or the end of its lifetime, so
// that a demo server never outlives its demo.
#pragma once

#include <signal.h>

namespace RESTClient::sampleserver {

class StopSignals {
 public:
  // Blocks SIGINT and SIGTERM in the calling thread, and so in every thread
  // it starts later: make it before any server thread.
  StopSignals();

  // Waits for one of them for at most `seconds`; true when one came.
  bool wait(int seconds) const;

 private:
  sigset_t signals_;
};

}  // namespace RESTClient::sampleserver
