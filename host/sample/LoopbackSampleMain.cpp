// restclient-loopback-sample: serves the sample routes on 127.0.0.1 until
// SIGINT, SIGTERM or the end of its lifetime, so that it never outlives a
// demo.
#include <pthread.h>
#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "SampleOptions.h"
#include "SampleRoutes.h"
#include "support/LoopbackServer.h"

namespace {

using namespace RESTClient;

timespec Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now;
}

// Waits for one of `signals` (blocked in every thread) until `deadline`;
// true when a signal came.
bool WaitForSignal(const sigset_t& signals, const timespec& deadline) {
  for (;;) {
    const timespec now = Now();
    timespec left{deadline.tv_sec - now.tv_sec, deadline.tv_nsec - now.tv_nsec};
    if (left.tv_nsec < 0) {
      left.tv_nsec += 1000000000L;
      --left.tv_sec;
    }
    if (left.tv_sec < 0) return false;
    if (sigtimedwait(&signals, nullptr, &left) >= 0) return true;
    if (errno != EINTR) return false;  // EAGAIN: the lifetime is over
  }
}

int Serve(const sample::SampleOptions& options) {
  // Blocked before the server starts its threads, which inherit the mask, so
  // that the signals reach only the wait below.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  test::LoopbackServer server;
  server.setHandler(sample::AnswerSampleRequest);
  std::printf("listening on http://127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  std::fprintf(stderr,
               "restclient-loopback-sample: GET / lists the routes; stops after %d s, or "
               "earlier on Ctrl-C\n",
               options.lifetimeSeconds);

  timespec deadline = Now();
  deadline.tv_sec += options.lifetimeSeconds;
  if (!WaitForSignal(stopSignals, deadline)) {
    std::fprintf(stderr, "restclient-loopback-sample: lifetime of %d s over, stopping\n",
                 options.lifetimeSeconds);
  }
  server.stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const std::optional<sample::SampleOptions> options =
      sample::ParseSampleOptions(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::fprintf(stderr, "restclient-loopback-sample: %s (see --help)\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(sample::kSampleUsage, stdout);
    return 0;
  }
  try {
    return Serve(*options);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "restclient-loopback-sample: %s\n", failure.what());
    return 1;
  }
}
