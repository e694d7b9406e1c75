// bench_charset_conversion: ConvertCharset("UTF-16LE", "UTF-8") against the
// C library's iconv on the same 32 MiB of mixed UTF-16LE text, in one run.
// The reference does what a caller of iconv has to do for one buffer (open,
// allocate the output, one call, close, free). Shown besides: the bare iconv
// call on a warm buffer, and the block that ConvertCharset converts into (5 x
// the input + 1 bytes, zero-filled by the runtime), taken and released
// alone. Then the cost of characters
// left out: UTF-16LE -> ISO-8859-1 of a text that Latin-1 holds whole
// against one of which half is left out, the same number of characters.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "HeapMode.h"
#include "IconvReference.h"
#include "MedianReporter.h"
#include "SampleText.h"
#include "Summary.h"
#include "module/ZeroedBlock.h"
#include "module/text/CharsetConversion.h"
#include "restclient/SharedRuntime.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kInputBytes = size_t{32} << 20;
constexpr int kRepetitions = 7;
constexpr char kSource[] = "UTF-16LE";
constexpr char kTarget[] = "UTF-8";
// The most UTF-8 that n bytes of UTF-16 can give: 3 bytes per 2-byte unit.
constexpr size_t kReferenceCapacity = kInputBytes / 2 * 3;

constexpr char kReference[] = "iconv";
constexpr char kBareCall[] = "iconv_call_only";
constexpr char kOurs[] = "ConvertCharset";
constexpr char kBlock[] = "ConvertCharset_block_alone";
constexpr char kLatin1Whole[] = "ConvertCharset_latin1_all_convertible";
constexpr char kLatin1Half[] = "ConvertCharset_latin1_half_left_out";
constexpr char kLatin1[] = "ISO-8859-1";

const std::vector<uint8_t>& Input() {
  static const std::vector<uint8_t> text = MixedUtf16LeText(kInputBytes);
  return text;
}

void Reference(benchmark::State& state) {
  const std::vector<uint8_t>& input = Input();
  for (auto _ : state) {
    const size_t produced =
        ConvertWithIconv(kTarget, kSource, input.data(), input.size(), kReferenceCapacity);
    if (produced == 0) {
      state.SkipWithError("iconv failed");
      break;
    }
    benchmark::DoNotOptimize(produced);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void BareCall(benchmark::State& state) {
  const std::vector<uint8_t>& input = Input();
  IconvCall call(kTarget, kSource, kReferenceCapacity);
  for (auto _ : state) {
    const size_t produced = call.Convert(input.data(), input.size());
    if (produced == 0) {
      state.SkipWithError("iconv failed");
      break;
    }
    benchmark::DoNotOptimize(produced);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

const std::vector<uint8_t>& Latin1Input(uint32_t outsidePercent) {
  static const std::vector<uint8_t> whole = Latin1MixUtf16LeText(kInputBytes, 0);
  static const std::vector<uint8_t> half = Latin1MixUtf16LeText(kInputBytes, 50);
  return outsidePercent == 0 ? whole : half;
}

void Convert(benchmark::State& state, const std::vector<uint8_t>& input, const char* target) {
  for (auto _ : state) {
    uint8_t* output = nullptr;
    uint32_t produced = 0;
    if (ConvertCharset(kSource, target, input.data(), static_cast<uint32_t>(input.size()), &output,
                       &produced) != 0) {
      state.SkipWithError("ConvertCharset failed");
      break;
    }
    benchmark::DoNotOptimize(output);
    ShrRelease(output);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

void Ours(benchmark::State& state) {
  Convert(state, Input(), kTarget);
}

void Latin1Whole(benchmark::State& state) {
  Convert(state, Latin1Input(0), kLatin1);
}

void Latin1Half(benchmark::State& state) {
  Convert(state, Latin1Input(50), kLatin1);
}

// What ConvertCharset does besides converting: its output block, taken
// zero-filled from the shared runtime as it takes it, and released. Only
// the pages that a conversion writes cost more than this.
void Block(benchmark::State& state) {
  const std::vector<uint8_t>& input = Input();
  const auto length = static_cast<uint32_t>(input.size());
  for (auto _ : state) {
    auto* output = static_cast<uint8_t*>(AllocateZeroedBlock(5 * length + 1));
    if (output == nullptr) {
      state.SkipWithError("no memory");
      break;
    }
    benchmark::DoNotOptimize(output);
    benchmark::ClobberMemory();
    ShrRelease(output);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(input.size()));
}

// Both sides must produce the same bytes, or the comparison means nothing.
bool SameOutput() {
  const std::vector<uint8_t>& input = Input();
  const std::vector<uint8_t> expected = IconvOutput(kTarget, kSource, input.data(), input.size());
  uint8_t* output = nullptr;
  uint32_t produced = 0;
  if (ConvertCharset(kSource, kTarget, input.data(), static_cast<uint32_t>(input.size()), &output,
                     &produced) != 0) {
    return false;
  }
  const bool same = !expected.empty() && produced == expected.size() &&
                    std::memcmp(output, expected.data(), produced) == 0;
  ShrRelease(output);
  return same;
}

void Register() {
  for (const auto& [name, function] :
       {std::pair{kReference, &Reference}, std::pair{kBareCall, &BareCall}, std::pair{kOurs, &Ours},
        std::pair{kBlock, &Block}, std::pair{kLatin1Whole, &Latin1Whole},
        std::pair{kLatin1Half, &Latin1Half}}) {
    benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->UseRealTime();
  }
}

void PrintSummary(const MedianReporter& reporter, bool warmHeap) {
  const auto reference = reporter.SecondsPerIteration(kReference);
  const auto bare = reporter.SecondsPerIteration(kBareCall);
  const auto ours = reporter.SecondsPerIteration(kOurs);
  const double megabytes = static_cast<double>(kInputBytes) / 1e6;
  PrintHeading("bench_charset_conversion: UTF-16LE -> UTF-8, 32 MiB of mixed text");
  std::printf("  MB/s of input, medians of the repetitions; %s\n", HeapModeDescription(warmHeap));
  PrintRate("iconv (open, allocate, one call, close)", Rate(megabytes, reference), "MB/s");
  PrintRate("iconv call alone (warm buffer)", Rate(megabytes, bare), "MB/s");
  PrintRate("ConvertCharset", Rate(megabytes, ours), "MB/s");
  PrintRatio("ratio ConvertCharset / iconv", SpeedRatio(ours, reference), 0.95);
  PrintRatio("ratio ConvertCharset / iconv call alone", SpeedRatio(ours, bare));
  std::printf("  where ConvertCharset's time goes, per conversion:\n");
  PrintTime("ConvertCharset, all of it", ours);
  PrintTime("its 5n+1 zero-filled block alone", reporter.SecondsPerIteration(kBlock));
  PrintTime("the iconv call alone", bare);
  const auto whole = reporter.SecondsPerIteration(kLatin1Whole);
  const auto half = reporter.SecondsPerIteration(kLatin1Half);
  std::printf("  UTF-16LE -> ISO-8859-1, 32 MiB (16 Mi characters):\n");
  PrintRate("every character convertible", Rate(megabytes, whole), "MB/s");
  PrintRate("half of them left out", Rate(megabytes, half), "MB/s");
  PrintRatio("ratio half left out / all convertible", SpeedRatio(half, whole), 0.5);
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  const bool warmHeap = TakeWarmHeapFlag(argc, argv);
  if (!SameOutput()) {
    std::fprintf(stderr, "ConvertCharset and iconv disagree on the sample text\n");
    return 1;
  }
  Register();
  MedianReporter reporter;
  const int status = RunRegisteredBenchmarks(argc, argv, kRepetitions, reporter);
  if (status == 0) PrintSummary(reporter, warmHeap);
  return status;
}
