// Decoding one 64 MiB JSON-like gzip body: the component's Decompress (as
// the module calls it, output freed after each call) against raw libdeflate
// and raw zlib, which are told the decoded size and decode into a buffer of
// exactly that size. libdeflate runs three ways: into a fresh buffer each
// time, as any caller must for a body it hands on; the same with huge pages;
// and into one reused, already touched buffer, a ceiling that skips the
// kernel's zeroing of fresh memory, which no caller handing out new output
// avoids.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <libdeflate.h>
#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "JsonLikeBody.h"
#include "RatioReporter.h"
#include "module/components/IExtractor.h"

namespace RESTClient::bench {

namespace {

// 67108864 bytes, which fits the 32-bit lengths that Decompress and zlib take.
constexpr size_t kBodySize = 64u << 20;

// The decoded text and its gzip form; the benchmarks decode the second and check the size against
// the first.
struct Fixture {
  std::string body;
  std::vector<uint8_t> gzip;
};

// Built on the first call and shared by all benchmarks, so each decodes the same bytes. main calls
// it before any benchmark runs, which keeps the building out of the timings.
const Fixture& TheFixture() {
  static const Fixture fixture = [] {
    Fixture made;
    made.body = MakeJsonLikeBody(kBodySize);
    made.gzip = GzipLevel6(made.body);
    return made;
  }();
  return fixture;
}

// Returns null when the library or its factory can't be found. RTLD_NOW resolves symbols at load,
// so a missing one shows here and not in the middle of a measurement; RTLD_LOCAL keeps one
// variant's symbols from serving libraries loaded later. The handle isn't closed, so the
// extractor's code stays loaded while it is in use.
IExtractor* LoadExtractor(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto factory = reinterpret_cast<CreateExtractorFunction>(dlsym(library, "CreateExtractor"));
  return factory == nullptr ? nullptr : factory();
}

// The shared body of both component benchmarks, which differ only in the library path. Loading and
// releasing the extractor stay outside the timed loop.
void DecodeThroughComponent(benchmark::State& state, const char* path) {
  const Fixture& fixture = TheFixture();
  IExtractor* extractor = LoadExtractor(path);
  if (extractor == nullptr) {
    state.SkipWithError("cannot load the component");
    return;
  }
  for (auto _ : state) {
    const uint8_t* output = nullptr;
    uint32_t outputLength = 0;
    const int32_t result =
        extractor->Decompress(fixture.gzip.data(), static_cast<uint32_t>(fixture.gzip.size()),
                              &output, &outputLength, kExtractorGzip);
    // A wrong length counts as a failure too, so that a short decode can't pass for a fast one.
    if (result != 1 || outputLength != fixture.body.size()) {
      state.SkipWithError("Decompress failed");
      break;
    }
    benchmark::DoNotOptimize(output);
    // Inside the loop on purpose: the cost of giving the output back is timed, as free() is in the
    // fresh-buffer runs.
    extractor->FreeOutput();
  }
  extractor->ReleaseExtractor();
  // Throughput is counted in decoded bytes, here and in the other benchmarks, so the rates compare
  // directly.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.body.size()));
}

void Component(benchmark::State& state) {
  DecodeThroughComponent(state, TQCOMPRESSION_PATH);
}

#ifdef TQCOMPRESSION_ZLIB_PATH
void ComponentZlibVariant(benchmark::State& state) {
  DecodeThroughComponent(state, TQCOMPRESSION_ZLIB_PATH);
}
#endif

// Rounds the range inward to whole pages, as madvise needs an aligned start and malloc doesn't
// promise one. With 4096-byte pages, a block at 0x1010 of size 0x5000 gives 0x2000 to 0x6000. The
// result is ignored because this is only a hint: without huge pages the decode still works, only
// with more page faults.
void AdviseHugePages(uint8_t* block, size_t size) {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto start = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
  const auto end = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
  madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

// libdeflate reports success for output shorter than the buffer when it is given `produced`, so
// the size is compared as well.
bool LibdeflateDecode(libdeflate_decompressor* decompressor, const Fixture& fixture,
                      uint8_t* output) {
  size_t produced = 0;
  return libdeflate_gzip_decompress(decompressor, fixture.gzip.data(), fixture.gzip.size(), output,
                                    fixture.body.size(), &produced) == LIBDEFLATE_SUCCESS &&
         produced == fixture.body.size();
}

// Allocation and release are part of the timing. With glibc a block of this size is mapped and
// unmapped on each turn, so each decode also pays for faulting in zeroed pages.
void LibdeflateFreshBuffer(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    // Not initialised: a fill would touch the pages before the decoder does and add a pass over
    // memory.
    auto* output = static_cast<uint8_t*>(std::malloc(fixture.body.size()));
    const bool decoded = output != nullptr && LibdeflateDecode(decompressor, fixture, output);
    benchmark::DoNotOptimize(output);
    std::free(output);
    if (!decoded) {
      state.SkipWithError("libdeflate failed");
      break;
    }
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.body.size()));
}

// As LibdeflateFreshBuffer, with the huge-page hint the component gives its
// large blocks: the best a caller can do with fresh memory.
void LibdeflateFreshHugePages(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  for (auto _ : state) {
    auto* output = static_cast<uint8_t*>(std::malloc(fixture.body.size()));
    // Has to come before the decode, since the hint matters when the pages are first touched.
    if (output != nullptr) AdviseHugePages(output, fixture.body.size());
    const bool decoded = output != nullptr && LibdeflateDecode(decompressor, fixture, output);
    benchmark::DoNotOptimize(output);
    std::free(output);
    if (!decoded) {
      state.SkipWithError("libdeflate failed");
      break;
    }
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.body.size()));
}

void LibdeflateReusedBuffer(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  // The vector zero-fills its memory, so the pages are already present when the timed loop begins.
  std::vector<uint8_t> output(fixture.body.size());
  for (auto _ : state) {
    if (!LibdeflateDecode(decompressor, fixture, output.data())) {
      state.SkipWithError("libdeflate failed");
      break;
    }
    benchmark::DoNotOptimize(output.data());
  }
  libdeflate_free_decompressor(decompressor);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.body.size()));
}

// The stream state is also set up once and reused, so the loop times inflating and not zlib's
// setup.
void ZlibReusedBuffer(benchmark::State& state) {
  const Fixture& fixture = TheFixture();
  std::vector<uint8_t> output(fixture.body.size());
  z_stream zlib{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of its own
  // format.
  if (inflateInit2(&zlib, 16 + MAX_WBITS) != Z_OK) {
    state.SkipWithError("inflateInit2 failed");
    return;
  }
  for (auto _ : state) {
    // The previous turn ended the stream; the reset makes it ready again and keeps its
    // allocations. The four buffer fields have moved too and must be set anew.
    inflateReset(&zlib);
    zlib.next_in = const_cast<Bytef*>(fixture.gzip.data());
    zlib.avail_in = static_cast<uInt>(fixture.gzip.size());
    zlib.next_out = output.data();
    zlib.avail_out = static_cast<uInt>(output.size());
    // The buffer has exactly the decoded size, so one Z_FINISH call must reach the end of the
    // stream and leave no room over.
    if (inflate(&zlib, Z_FINISH) != Z_STREAM_END || zlib.avail_out != 0) {
      state.SkipWithError("zlib failed");
      break;
    }
    benchmark::DoNotOptimize(output.data());
  }
  inflateEnd(&zlib);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fixture.body.size()));
}

// Five repetitions are reported only as aggregates, whose median RatioReporter picks up.
// Wall-clock time is used, which is also the time the ratios are made from.
void Register(const char* name, void (*function)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, function)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Repetitions(5)
      ->ReportAggregatesOnly(true);
}

}  // namespace

}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Fixture& fixture = TheFixture();
  std::printf("body: %zu bytes, gzip level 6: %zu bytes\n", fixture.body.size(),
              fixture.gzip.size());

  // The names must match those given to PrintSpeedRatio below, which looks the results up by them.
  Register("Component", Component);
#ifdef TQCOMPRESSION_ZLIB_PATH
  Register("ComponentZlibVariant", ComponentZlibVariant);
#endif
  Register("LibdeflateFreshBuffer", LibdeflateFreshBuffer);
  Register("LibdeflateFreshHugePages", LibdeflateFreshHugePages);
  Register("LibdeflateReusedBuffer", LibdeflateReusedBuffer);
  Register("ZlibReusedBuffer", ZlibReusedBuffer);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nspeed ratios (above 1: the first is faster):\n");
  // The target of 0.9 lets Component take up to 1/0.9, about 1.11 times, as long as
  // LibdeflateFreshBuffer.
  reporter.PrintSpeedRatio("Component", "LibdeflateFreshBuffer", 0.9);
  reporter.PrintSpeedRatio("Component", "LibdeflateFreshHugePages");
  reporter.PrintSpeedRatio("Component", "LibdeflateReusedBuffer");
  reporter.PrintSpeedRatio("Component", "ZlibReusedBuffer");
  // Prints nothing when the zlib variant wasn't built or a filter left it out, as no time is then
  // recorded for it.
  reporter.PrintSpeedRatio("ComponentZlibVariant", "ZlibReusedBuffer");
  return 0;
}
