/*
 * Blocks the stop signals so that they stay pending instead of ending the process, then collects
 * them with a timed wait.
 */
#include "StopSignals.h"

#include <pthread.h>
#include <time.h>

#include <cerrno>

namespace RESTClient::sampleserver {

namespace {

timespec Now() {
  timespec now{};
  // The monotonic clock is not moved by changes to the system's date.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

}  // namespace

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
}

StopSignals::~StopSignals() = default;

bool StopSignals::wait(int seconds) const {
  timespec deadline = Now();
  deadline.tv_sec += seconds;
  for (;;) {
    const timespec now = Now();
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    // Borrows a second: 5 s and -200,000,000 ns become 4 s and 800,000,000 ns.
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000L;
      --left.tv_sec;
    }
    if (left.tv_sec < 0) return false;
    if (sigtimedwait(&signals_, nullptr, &left) >= 0) return true;
    // After an interruption the loop computes the time left anew, so the deadline does not shift.
    if (errno != EINTR) return false;  // EAGAIN: the time is up
  }
}

}  // namespace RESTClient::sampleserver
