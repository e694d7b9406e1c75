/*
 * Times simdjson's DOM parse over a padded copy made before the loop, since simdjson may read past
 * the end of its input.
 */
#include "SimdjsonReference.h"

#include <simdjson.h>

#include "TableDocument.h"

namespace RESTClient::bench {

void SimdjsonDomParse(benchmark::State& state) {
  const simdjson::padded_string padded(TheDocument());
  simdjson::dom::parser parser;  // reused: its buffers are allocated once
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(padded).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("parse failed");
      break;
    }
    // Keeps the compiler from dropping work whose result nobody reads.
    benchmark::DoNotOptimize(root);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TheDocument().size()));
}

}  // namespace RESTClient::bench
