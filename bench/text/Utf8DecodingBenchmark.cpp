// bench_utf8_decoding: DecodeText(EncodingUtf8) against the C library's
// iconv (UTF-8 to UTF-16LE) on 32 MiB of mixed text, and on 32 MiB of pure
// ASCII against the plain widening loop that bounds any decoder there. Every
// side gets a fresh output buffer per conversion, as DecodeText hands out a
// new text (the widening loop a block of the shared runtime, as DecodeText); the widening loop into
// a kept, warm buffer shows the bandwidth alone. The platform layer's decoder that DecodeText
// calls, in its one pass into a kept buffer, is measured alone too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "AsciiWidening.h"
#include "HeapMode.h"
#include "IconvReference.h"
#include "MedianReporter.h"
#include "SampleText.h"
#include "Summary.h"
#include "module/text/TextDecoding.h"
#include "platform/CodePage.h"
#include "restclient/SharedRuntime.h"
#include "restclient/TextEncoding.h"

namespace RESTClient::bench {
namespace {

constexpr size_t kInputBytes = size_t{32} << 20;
constexpr int kRepetitions = 7;
// The most UTF-16LE that n bytes of UTF-8 can give (one unit per byte), and
// the NUL that DecodeText adds.
constexpr size_t kReferenceCapacity = 2 * kInputBytes + 2;

enum class Sample { kMixed, kAscii };

const std::vector<uint8_t>& Input(Sample sample) {
  static const std::vector<uint8_t> mixed = MixedUtf8Text(kInputBytes);
  static const std::vector<uint8_t> ascii = AsciiText(kInputBytes);
  return sample == Sample::kMixed ? mixed : ascii;
}

const char* SampleName(Sample sample) {
  return sample == Sample::kMixed ? "mixed" : "ascii";
}

std::string Name(const char* side, Sample sample) {
  return std::string(side) + "/" + SampleName(sample);
}

constexpr char kIconv[] = "iconv";
constexpr char kOurs[] = "DecodeText";
constexpr char kWidening[] = "widening_loop";
constexpr char kWarmWidening[] = "widening_loop_warm_buffer";
constexpr char kDecoder[] = "decoder_warm_buffer";

void Finish(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

void Reference(benchmark::State& state, Sample sample) {
  const std::vector<uint8_t>& input = Input(sample);
  for (auto _ : state) {
    const size_t produced =
        ConvertWithIconv("UTF-16LE", "UTF-8", input.data(), input.size(), kReferenceCapacity);
    if (produced == 0) {
      state.SkipWithError("iconv failed");
      break;
    }
    benchmark::DoNotOptimize(produced);
  }
  Finish(state, input.size());
}

void Ours(benchmark::State& state, Sample sample) {
  const std::vector<uint8_t>& input = Input(sample);
  for (auto _ : state) {
    char16_t* text = nullptr;
    const int32_t units =
        DecodeText(input.data(), static_cast<uint32_t>(input.size()), EncodingUtf8, &text);
    if (units <= 0) {
      state.SkipWithError("DecodeText failed");
      break;
    }
    benchmark::DoNotOptimize(text);
    ShrRelease(text);
  }
  Finish(state, input.size());
}

void Widening(benchmark::State& state) {
  const std::vector<uint8_t>& input = Input(Sample::kAscii);
  for (auto _ : state) {
    auto* units = static_cast<char16_t*>(ShrAllocate(static_cast<uint32_t>(kReferenceCapacity)));
    if (units == nullptr) {
      state.SkipWithError("no memory");
      break;
    }
    WidenAscii(input.data(), input.size(), units);
    units[input.size()] = 0;
    benchmark::DoNotOptimize(units);
    ShrRelease(units);
  }
  Finish(state, input.size());
}

void WarmWidening(benchmark::State& state) {
  const std::vector<uint8_t>& input = Input(Sample::kAscii);
  std::vector<char16_t> units(input.size() + 1, 0);
  for (auto _ : state) {
    WidenAscii(input.data(), input.size(), units.data());
    benchmark::DoNotOptimize(units.data());
    benchmark::ClobberMemory();
  }
  Finish(state, input.size());
}

// The decoder as DecodeText calls it (one pass, room for one unit per
// byte), into a buffer kept from one call to the next.
void Decoder(benchmark::State& state, Sample sample) {
  const std::vector<uint8_t>& input = Input(sample);
  const char* bytes = reinterpret_cast<const char*>(input.data());
  const auto count = static_cast<int32_t>(input.size());
  std::vector<char16_t> units(input.size() + 1, 0);
  for (auto _ : state) {
    const int32_t written = platform::MultiByteToWideChar(platform::kCodePageUtf8, 0, bytes, count,
                                                          units.data(), count);
    if (written <= 0) {
      state.SkipWithError("the decoder failed");
      break;
    }
    benchmark::DoNotOptimize(units.data());
    benchmark::ClobberMemory();
  }
  Finish(state, input.size());
}

// DecodeText must give what iconv gives (both samples are valid UTF-8).
bool SameOutput(Sample sample) {
  const std::vector<uint8_t>& input = Input(sample);
  const std::vector<uint8_t> expected =
      IconvOutput("UTF-16LE", "UTF-8", input.data(), input.size());
  char16_t* text = nullptr;
  const int32_t units =
      DecodeText(input.data(), static_cast<uint32_t>(input.size()), EncodingUtf8, &text);
  const bool same = units > 0 && !expected.empty() &&
                    static_cast<size_t>(units) * 2 == expected.size() &&
                    std::memcmp(text, expected.data(), expected.size()) == 0;
  ShrRelease(text);
  return same;
}

void Configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

void Register() {
  for (const Sample sample : {Sample::kMixed, Sample::kAscii}) {
    Configure(benchmark::RegisterBenchmark(Name(kIconv, sample).c_str(), &Reference, sample));
    Configure(benchmark::RegisterBenchmark(Name(kOurs, sample).c_str(), &Ours, sample));
    Configure(benchmark::RegisterBenchmark(Name(kDecoder, sample).c_str(), &Decoder, sample));
  }
  Configure(benchmark::RegisterBenchmark(Name(kWidening, Sample::kAscii).c_str(), &Widening));
  Configure(
      benchmark::RegisterBenchmark(Name(kWarmWidening, Sample::kAscii).c_str(), &WarmWidening));
}

// DecodeText's time split into its one decoding pass and the rest (the
// allocation of the text and the page faults of writing into it).
void PrintBreakdown(const MedianReporter& reporter, Sample sample) {
  const auto total = reporter.SecondsPerIteration(Name(kOurs, sample));
  const auto decoding = reporter.SecondsPerIteration(Name(kDecoder, sample));
  std::printf("  where DecodeText's time goes, per conversion:\n");
  PrintTime("DecodeText, all of it", total);
  PrintTime("its one decoding pass (into a warm buffer)", decoding);
  std::optional<double> rest;
  // Measured apart, the pass can take a little longer than the whole.
  if (total && decoding) rest = std::max(0.0, *total - *decoding);
  PrintTime("the rest: the text's block, page faults", rest);
}

void PrintSummary(const MedianReporter& reporter, bool warmHeap) {
  const double megabytes = static_cast<double>(kInputBytes) / 1e6;
  const auto time = [&](const char* side, Sample sample) {
    return reporter.SecondsPerIteration(Name(side, sample));
  };
  PrintHeading("bench_utf8_decoding: UTF-8 -> UTF-16, 32 MiB");
  std::printf("  MB/s of input, medians of the repetitions; %s\n", HeapModeDescription(warmHeap));
  std::printf("  mixed text: 94 %% ASCII, 5 %% accented Latin, 1 %% CJK\n");
  PrintRate("iconv (open, allocate, one call, close)",
            Rate(megabytes, time(kIconv, Sample::kMixed)), "MB/s");
  PrintRate("DecodeText", Rate(megabytes, time(kOurs, Sample::kMixed)), "MB/s");
  PrintRatio("ratio DecodeText / iconv",
             SpeedRatio(time(kOurs, Sample::kMixed), time(kIconv, Sample::kMixed)), 3.5);
  PrintBreakdown(reporter, Sample::kMixed);
  std::printf("  pure ASCII\n");
  PrintRate("iconv (open, allocate, one call, close)",
            Rate(megabytes, time(kIconv, Sample::kAscii)), "MB/s");
  PrintRate("DecodeText", Rate(megabytes, time(kOurs, Sample::kAscii)), "MB/s");
  PrintRate("bound: widening loop, fresh block", Rate(megabytes, time(kWidening, Sample::kAscii)),
            "MB/s");
  PrintRate("bound: widening loop, warm buffer",
            Rate(megabytes, time(kWarmWidening, Sample::kAscii)), "MB/s");
  PrintRatio("ratio DecodeText / iconv",
             SpeedRatio(time(kOurs, Sample::kAscii), time(kIconv, Sample::kAscii)));
  PrintRatio("ratio DecodeText / bound (fresh block)",
             SpeedRatio(time(kOurs, Sample::kAscii), time(kWidening, Sample::kAscii)));
  PrintRatio("ratio DecodeText / bound (warm buffer)",
             SpeedRatio(time(kOurs, Sample::kAscii), time(kWarmWidening, Sample::kAscii)));
  PrintBreakdown(reporter, Sample::kAscii);
}

}  // namespace
}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  const bool warmHeap = TakeWarmHeapFlag(argc, argv);
  for (const Sample sample : {Sample::kMixed, Sample::kAscii}) {
    if (!SameOutput(sample)) {
      std::fprintf(stderr, "DecodeText and iconv disagree on the %s sample\n", SampleName(sample));
      return 1;
    }
  }
  Register();
  MedianReporter reporter;
  const int status = RunRegisteredBenchmarks(argc, argv, kRepetitions, reporter);
  if (status == 0) PrintSummary(reporter, warmHeap);
  return status;
}
