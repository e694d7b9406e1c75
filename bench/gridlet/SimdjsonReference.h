// simdjson's DOM parse of the benchmark's document, the fastest reference.
// simdjson exists on Linux only; without it the benchmark runs without
// this reference (GRIDLET_BENCH_SIMDJSON undefined).
#pragma once

#include <benchmark/benchmark.h>

namespace RESTClient::bench {

void SimdjsonDomParse(benchmark::State& state);

}  // namespace RESTClient::bench
