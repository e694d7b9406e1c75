// bench_soak: 100,000 mixed requests (MixedRequests.h) on one client of the
// module, against the loopback server, with the resident memory (VmRSS)
// printed before the first request, at the start of the soak (after a
// warm-up of 1,000 requests that loads the components and the charset
// converters and fills the heap's free lists), every 10,000 requests and at
// the end. Target: flat within 1 MiB, the most the memory stands above its
// start at any of those points. It takes no arguments.
//
// Bounds: the host's time-out option ends any request after 10 s, the
// server stops by itself after 600 s, and the first failed answer ends the
// run (exit code 1) with what it was.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "MixedRequests.h"
#include "ResidentMemory.h"
#include "SoakServer.h"
#include "restclient/RestClientModule.h"
#include "restclient/StatusCodes.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kWarmUpRequests = 1000;
constexpr size_t kSoakRequests = 100000;
constexpr size_t kSampleEvery = 10000;
constexpr size_t kFlatBytes = size_t{1} << 20;

double Mib(size_t bytes) {
  return static_cast<double>(bytes) / (1 << 20);
}

void PrintSample(const char* label, size_t bytes, size_t start) {
  if (start == 0) {
    std::printf("  %-34s %9.2f MiB\n", label, Mib(bytes));
  } else {
    const double change = (static_cast<double>(bytes) - static_cast<double>(start)) / 1024;
    std::printf("  %-34s %9.2f MiB  %+9.1f KiB\n", label, Mib(bytes), change);
  }
}

int Run() {
  SoakServer server(std::chrono::seconds(600));
  IRestClient* client = CreateRestClient();
  if (client == nullptr || client->SetTransportOptionB(10) != kStatusSuccess) {
    std::fprintf(stderr, "bench_soak: no client with a transport\n");
    return 1;
  }
  MixedRequests requests(*client, server);
  std::string failure;
  auto make = [&](size_t n) {
    if (requests.Make(n, failure)) return true;
    std::fprintf(stderr, "bench_soak: request %zu: %s\n", n, failure.c_str());
    return false;
  };

  std::printf("== soak: %zu mixed requests on one client (%zu kinds), after %zu to warm up\n",
              kSoakRequests, kRequestKinds, kWarmUpRequests);
  PrintSample("before the first request", ResidentBytes(), 0);
  for (size_t n = 0; n < kWarmUpRequests; ++n) {
    if (!make(n)) return 1;
  }
  const size_t start = ResidentBytes();
  PrintSample("start (after the warm-up)", start, 0);
  size_t highest = start;
  const auto began = std::chrono::steady_clock::now();
  for (size_t done = 0; done < kSoakRequests;) {
    if (!make(kWarmUpRequests + done)) return 1;
    ++done;
    if (done % kSampleEvery == 0) {
      const size_t now = ResidentBytes();
      highest = std::max(highest, now);
      const std::string label = "after " + std::to_string(done);
      PrintSample(label.c_str(), now, start);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  client->Destroy();
  const size_t end = ResidentBytes();
  PrintSample("end (client destroyed)", end, start);

  const size_t growth = highest - start;
  std::printf("  %-34s %9.0f requests/s (%zu answered)\n", "rate", kSoakRequests / seconds,
              server.answered());
  std::printf("  %-34s %+9.1f KiB (target <= 1024 KiB: %s)\n", "most above the start",
              static_cast<double>(growth) / 1024, growth <= kFlatBytes ? "met" : "MISSED");
  return 0;
}

}  // namespace
}  // namespace RESTClient::bench

int main() {
  return RESTClient::bench::Run();
}
