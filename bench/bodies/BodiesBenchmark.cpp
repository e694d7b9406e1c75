// bench_response_bodies: big response bodies from a loopback server, each
// fetch in a process of its own, so that its time and its peak resident
// memory (the child's ru_maxrss) are its alone.
//
//  1. 64 MiB of JSON, gzip-coded, `application/json; charset=utf-8`, fetched
//     and decoded to UTF-16 text: the module's SendRequestWithoutBody against
//     raw libcurl (the body collected into a string), libdeflate (into a
//     block sized from the gzip trailer) and an SSE2 UTF-8 decoder. Rounds
//     alternate the sides; each child makes one small fetch first (libraries
//     loaded, connection open), then the measured one.
//  2. `restclient -s -o FILE` of a 200 MB plain body: the program's peak
//     resident memory.
//
// Peak memory is printed as a multiple of the body (the decoded 64 MiB, the
// 200 MB), the whole process's and the part above its resident memory
// before the measured fetch.
//
// Usage: bench_response_bodies (no arguments; pin it with taskset -c CPUS).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BoundedServer.h"
#include "FetchSides.h"
#include "JsonLikeBody.h"
#include "PeakMemoryChild.h"
#include "Utf8Reference.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kJsonBytes = size_t{64} << 20;
constexpr size_t kPlainBytes = 200'000'000;
constexpr size_t kRounds = 9;              // per side of the JSON fetch
constexpr size_t kSavedRuns = 3;           // of restclient -o
constexpr double kTimeTarget = 1.1;        // module / raw, at most
constexpr double kJsonMemoryTarget = 3.5;  // peak / body, at most
constexpr double kSavedMemoryTarget = 1.25;

constexpr char kJsonPath[] = "/items.json";
constexpr char kSmallPath[] = "/small.json";
constexpr char kPlainPath[] = "/export.txt";

test::ScriptedResponse GzipJson(const std::string& body) {
  test::ScriptedResponse response;
  const std::vector<uint8_t> coded = GzipLevel6(body);
  response.body.assign(coded.begin(), coded.end());
  response.headers = {{"Content-Type", "application/json; charset=utf-8"},
                      {"Content-Encoding", "gzip"}};
  return response;
}

// Lines of printable ASCII, as an export of records would be.
std::string PlainBody(size_t size) {
  std::string body;
  body.reserve(size);
  for (size_t line = 0; body.size() < size; ++line) {
    body += "record " + std::to_string(line) + ",some text of the record,12.50,true\n";
  }
  body.resize(size);
  return body;
}

void IgnoreProxies() {
  for (const char* name :
       {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
}

struct Figures {
  std::vector<double> seconds;
  std::vector<double> peak;        // whole process, / body
  std::vector<double> peakGrowth;  // above the start, / body
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void PrintSpread(const char* label, const std::vector<double>& values, const char* unit,
                 double scale) {
  const auto [least, most] = std::minmax_element(values.begin(), values.end());
  std::printf("  %-44s %9.3f %s  (min %.3f, max %.3f)\n", label, Median(values) * scale, unit,
              *least * scale, *most * scale);
}

void PrintAtMost(const char* label, double value, double target) {
  std::printf("  %-44s %9.3f  (target <= %.2f: %s)\n", label, value, target,
              value <= target ? "met" : "MISSED");
}

bool RunJsonSide(const std::string& self, const char* side, const BoundedServer& server,
                 size_t expectedUnits, Figures& figures) {
  const ChildResult child = RunChild(self, {self, "--child", side, server.url(kJsonPath),
                                            server.url(kSmallPath), std::to_string(expectedUnits)});
  double seconds = 0;
  size_t startBytes = 0;
  if (!child.succeeded ||
      std::sscanf(child.output.c_str(), "%lf %zu", &seconds, &startBytes) != 2) {
    std::fprintf(stderr, "bench_response_bodies: the %s side failed\n", side);
    return false;
  }
  figures.seconds.push_back(seconds);
  figures.peak.push_back(static_cast<double>(child.peakResidentBytes) / kJsonBytes);
  figures.peakGrowth.push_back(static_cast<double>(child.peakResidentBytes - startBytes) /
                               kJsonBytes);
  return true;
}

int Run(const std::string& self, const std::string& restclient) {
  IgnoreProxies();
  const std::string json = MakeJsonLikeBody(kJsonBytes);
  std::vector<char16_t> units(json.size());
  const size_t expectedUnits =
      DecodeUtf8Sse2(reinterpret_cast<const uint8_t*>(json.data()), json.size(), units.data());
  units = {};
  std::map<std::string, test::ScriptedResponse> responses;
  responses[kJsonPath] = GzipJson(json);
  responses[kSmallPath] = GzipJson(MakeJsonLikeBody(4096));
  responses[kPlainPath] = test::ScriptedResponse::Text(200, PlainBody(kPlainBytes), "text/plain");
  const size_t coded = responses[kJsonPath].body.size();
  // Two requests per JSON fetch, one per saved body; the server stops
  // within ten minutes whatever happens.
  const BoundedServer server(std::move(responses), 4 * kRounds + kSavedRuns + 4,
                             std::chrono::seconds(600));

  std::printf("64 MiB JSON body, %zu bytes gzip-coded, %zu UTF-16 units of text\n", coded,
              expectedUnits);
  Figures module;
  Figures raw;
  for (size_t round = 0; round < kRounds; ++round) {
    const bool moduleFirst = round % 2 == 0;
    for (int turn = 0; turn < 2; ++turn) {
      const bool moduleTurn = (turn == 0) == moduleFirst;
      if (!RunJsonSide(self, moduleTurn ? "module" : "raw", server, expectedUnits,
                       moduleTurn ? module : raw)) {
        return 1;
      }
    }
  }
  std::vector<double> timeRatios;
  for (size_t round = 0; round < kRounds; ++round) {
    timeRatios.push_back(module.seconds[round] / raw.seconds[round]);
  }

  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("bench_response_bodies." + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string saved = (folder / "export.txt").string();
  std::vector<double> savedPeak;
  for (size_t run = 0; run < kSavedRuns; ++run) {
    const ChildResult child =
        RunChild(self, {restclient, "-s", "-o", saved, server.url(kPlainPath)});
    std::error_code error;
    const bool whole = std::filesystem::file_size(saved, error) == kPlainBytes && !error;
    std::filesystem::remove(saved, error);
    if (!child.succeeded || !whole) {
      std::fprintf(stderr, "bench_response_bodies: restclient -o failed\n");
      std::filesystem::remove_all(folder, error);
      return 1;
    }
    savedPeak.push_back(static_cast<double>(child.peakResidentBytes) / kPlainBytes);
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);

  std::printf("\n== gzip'd JSON fetched and decoded to text (%zu rounds, medians)\n", kRounds);
  PrintSpread("module: SendRequestWithoutBody", module.seconds, "ms", 1e3);
  PrintSpread("raw: libcurl + libdeflate + SSE2 UTF-8", raw.seconds, "ms", 1e3);
  PrintSpread("module peak RSS / body", module.peak, "x", 1);
  PrintSpread("module peak RSS above its start / body", module.peakGrowth, "x", 1);
  PrintSpread("raw peak RSS / body", raw.peak, "x", 1);
  PrintSpread("raw peak RSS above its start / body", raw.peakGrowth, "x", 1);
  PrintSpread("module time / raw time (per round)", timeRatios, "", 1);
  std::printf("\n== restclient -o FILE of a 200 MB plain body (%zu runs)\n", kSavedRuns);
  PrintSpread("peak RSS / body", savedPeak, "x", 1);

  std::printf("\n== summary\n");
  PrintAtMost("gzip'd JSON: module time / raw time", Median(timeRatios), kTimeTarget);
  PrintAtMost("gzip'd JSON: module peak RSS / body", Median(module.peak), kJsonMemoryTarget);
  PrintAtMost("restclient -o FILE: peak RSS / body", Median(savedPeak), kSavedMemoryTarget);
  return 0;
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  if (argc >= 3 && std::string_view(argv[1]) == kLauncherFlag) {
    return LaunchAndReportPeak(std::vector<std::string>(argv + 2, argv + argc));
  }
  if (argc == 6 && std::string_view(argv[1]) == "--child") {
    const std::string_view side = argv[2];
    const size_t expectedUnits = std::strtoull(argv[5], nullptr, 10);
    const FetchFigures figures =
        side == "module" ? FetchThroughModule(argv[3], argv[4]) : FetchRaw(argv[3], argv[4]);
    if (!figures.ok || figures.units != expectedUnits) {
      std::fprintf(stderr, "bench_response_bodies: %s gave %zu units, not %zu\n", argv[2],
                   figures.units, expectedUnits);
      return 1;
    }
    std::printf("%.6f %zu\n", figures.seconds, figures.startResidentBytes);
    return 0;
  }
  if (argc != 1) {
    std::fprintf(stderr, "usage: bench_response_bodies\n");
    return 2;
  }
  return Run(std::filesystem::read_symlink("/proc/self/exe").string(), RESTCLIENT_PROGRAM_PATH);
}
