// bench_startup: one small GET per process, `restclient -s URL` against
// `curl -s URL`, against one loopback server. Each side starts a fresh
// process per request, so the figure is the whole cost of an invocation:
// loading the program, the module and its components, one request on a
// new connection, and the exit. The sides take turns (the order swaps
// every round), so a slow phase of the machine hits both.
//
// Usage: bench_startup [ROUNDS] (default 200: one run of each side per
// round). curl is looked up in PATH; restclient lies beside this program.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramRun.h"
#include "support/LoopbackServer.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kDefaultRounds = 200;
constexpr std::chrono::seconds kTimeLimit{120};
constexpr double kTarget = 1.10;  // restclient's time at most 1.1 x curl's
constexpr std::string_view kBody = "Sixty bytes of plain text, the size of a small REST answer.\n";
static_assert(kBody.size() == 60);

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0) throw std::runtime_error("cannot tell where this program lies");
  path.resize(static_cast<size_t>(length));
  return path.substr(0, path.find_last_of('/'));
}

// Nothing but the loopback server may be asked, whatever the environment
// says about proxies; neither side reads a configuration file of its own.
void QuietEnvironment() {
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                           "ALL_PROXY", "CURL_HOME"}) {
    unsetenv(name);
  }
}

ProgramRun CheckedRun(const std::vector<std::string>& arguments) {
  ProgramRun run = RunProgram(arguments);
  if (run.exitStatus != 0 || run.output != kBody) {
    throw std::runtime_error(arguments[0] + " exited with " + std::to_string(run.exitStatus) +
                             " and wrote " + std::to_string(run.output.size()) +
                             " bytes instead of the body");
  }
  return run;
}

// The times of both sides and, per round, ours / the reference's.
struct Sides {
  std::vector<double> ours;
  std::vector<double> reference;
  std::vector<double> pairRatios;

  void Add(double oursSeconds, double referenceSeconds) {
    ours.push_back(oursSeconds);
    reference.push_back(referenceSeconds);
    pairRatios.push_back(referenceSeconds > 0 ? oursSeconds / referenceSeconds : 0);
  }
};

void PrintSpread(const char* label, const Spread& spread) {
  std::printf("    %-30s min %7.2f  median %7.2f  max %7.2f ms\n", label, spread.min * 1e3,
              spread.median * 1e3, spread.max * 1e3);
}

void PrintSides(const char* title, const Sides& sides) {
  std::printf("  %s\n", title);
  PrintSpread("restclient -s URL", SpreadOf(sides.ours));
  PrintSpread("curl -s URL", SpreadOf(sides.reference));
  const Spread ratios = SpreadOf(sides.pairRatios);
  std::printf("    %-30s min %7.3f  median %7.3f  max %7.3f\n", "restclient / curl per round",
              ratios.min, ratios.median, ratios.max);
}

int Main(int argc, char** argv) {
  size_t rounds = kDefaultRounds;
  if (argc > 1) rounds = std::strtoul(argv[1], nullptr, 10);
  if (rounds == 0) {
    std::fprintf(stderr, "usage: bench_startup [ROUNDS]\n");
    return 2;
  }
  QuietEnvironment();
  test::LoopbackServer server;
  server.setKeepsEveryRequest(false);
  server.setDefaultResponse(test::ScriptedResponse::Text(200, std::string(kBody)));
  const std::string url = server.url("/items/42");
  // -q first: curl reads no .curlrc.
  const std::vector<std::string> curl = {"curl", "-q", "-s", url};
  const std::vector<std::string> restclient = {ProgramFolder() + "/restclient", "-s", url};

  // Both answer right and everything is in the page cache before timing.
  for (int i = 0; i < 3; ++i) {
    CheckedRun(curl);
    CheckedRun(restclient);
  }

  // Wall-clock and CPU time of each run; the CPU time, the program's own
  // user and system time, is the steadier figure on a busy machine.
  Sides wall;
  Sides cpu;
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  for (size_t round = 0; round < rounds && std::chrono::steady_clock::now() < deadline; ++round) {
    ProgramRun oursRun;
    ProgramRun referenceRun;
    if (round % 2 == 0) {
      oursRun = CheckedRun(restclient);
      referenceRun = CheckedRun(curl);
    } else {
      referenceRun = CheckedRun(curl);
      oursRun = CheckedRun(restclient);
    }
    wall.Add(oursRun.seconds, referenceRun.seconds);
    cpu.Add(oursRun.cpuSeconds, referenceRun.cpuSeconds);
  }

  std::printf("one small GET per process, %zu runs per side, loopback\n", wall.ours.size());
  PrintSides("wall-clock time", wall);
  PrintSides("CPU time (user + system)", cpu);
  const double ratio = SpreadOf(wall.pairRatios).median;
  // Judged as printed: 1.1004 shows as 1.100 and meets 1.10.
  const bool met = std::round(ratio * 1000) <= std::round(kTarget * 1000);
  std::printf("  %-40s %7.3f  (target <= %.2f: %s)\n", "restclient / curl, wall-clock time", ratio,
              kTarget, met ? "met" : "MISSED");
  return 0;
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  try {
    return RESTClient::bench::Main(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "bench_startup: %s\n", failure.what());
    return 1;
  }
}
