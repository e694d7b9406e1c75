// Importing a 100 MiB JSON array (500,000 rows of eight fields) into a
// DataTable through the component, as the module calls it, against raw
// parses of the same bytes: nlohmann::json's DOM parse, its SAX parse with
// a handler that keeps nothing (the floor of any import on that parser),
// and simdjson's DOM parse where simdjson exists (SimdjsonReference.cpp).
// Then the export of the imported table. Tables and parse results are
// destroyed outside the timed part.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "RatioReporter.h"
#include "SimdjsonReference.h"
#include "TableDocument.h"
#include "datatable/DataTable.h"
#include "module/components/IGridletInterface.h"
#include "restclient/GridletStatus.h"

namespace RESTClient::bench {

namespace {

CreateGridletInterfaceFunction FactoryIn(const char* path) {
  void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  return reinterpret_cast<CreateGridletInterfaceFunction>(dlsym(library, "CreateGridletInterface"));
}

CreateGridletInterfaceFunction Factory() {
  static CreateGridletInterfaceFunction factory = FactoryIn(TQGRIDLET_PATH);
  return factory;
}

// The rows of the table after the import, or the import's failure.
int32_t ImportDocument(DataTable& table, CreateGridletInterfaceFunction factory = Factory()) {
  auto* import = static_cast<IGridletImport*>(factory(&table, kGridletModeImport));
  if (import == nullptr) return -1;
  const std::string& document = TheDocument();
  const int32_t status = import->Import(reinterpret_cast<const uint8_t*>(document.data()),
                                        static_cast<uint32_t>(document.size()));
  import->Release();
  return status == kGridletImported ? table.RowCount() : status;
}

void SetDocumentBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(TheDocument().size()));
}

void ImportWith(benchmark::State& state, CreateGridletInterfaceFunction factory) {
  if (factory == nullptr) {
    state.SkipWithError("cannot load the component");
    return;
  }
  for (auto _ : state) {
    auto table = std::make_unique<DataTable>();
    const int32_t rows = ImportDocument(*table, factory);
    state.PauseTiming();
    if (rows != static_cast<int32_t>(kDocumentRows)) state.SkipWithError("import failed");
    table.reset();
    state.ResumeTiming();
    if (rows != static_cast<int32_t>(kDocumentRows)) break;
  }
  SetDocumentBytes(state);
}

void ComponentImport(benchmark::State& state) {
  ImportWith(state, Factory());
}

#ifdef TQGRIDLET_OWN_READER_PATH
// The component on its own JSON reader alone (as the Windows build reads).
void ComponentImportOwnReader(benchmark::State& state) {
  static CreateGridletInterfaceFunction factory = FactoryIn(TQGRIDLET_OWN_READER_PATH);
  ImportWith(state, factory);
}
#endif

#ifdef TQGRIDLET_SIMDJSON_PATH
// The component reading with simdjson first (RESTCLIENT_GRIDLET_SIMDJSON).
void ComponentImportSimdjson(benchmark::State& state) {
  static CreateGridletInterfaceFunction factory = FactoryIn(TQGRIDLET_SIMDJSON_PATH);
  ImportWith(state, factory);
}
#endif

void NlohmannDomParse(benchmark::State& state) {
  for (auto _ : state) {
    auto parsed = std::make_unique<nlohmann::json>(nlohmann::json::parse(TheDocument()));
    state.PauseTiming();
    const bool complete = parsed->size() == kDocumentRows;
    parsed.reset();
    state.ResumeTiming();
    if (!complete) {
      state.SkipWithError("parse failed");
      break;
    }
  }
  SetDocumentBytes(state);
}

void NlohmannSaxAccept(benchmark::State& state) {
  for (auto _ : state) {
    if (!nlohmann::json::accept(TheDocument())) {
      state.SkipWithError("parse failed");
      break;
    }
  }
  SetDocumentBytes(state);
}

// Bytes processed: the UTF-16 code units of the text, one per character of
// the mostly-ASCII document.
void ComponentExport(benchmark::State& state) {
  DataTable table;
  if (Factory() == nullptr || ImportDocument(table) != static_cast<int32_t>(kDocumentRows)) {
    state.SkipWithError("import failed");
    return;
  }
  size_t units = 0;
  for (auto _ : state) {
    auto* exporter = static_cast<IGridletExport*>(Factory()(&table, kGridletModeExport));
    const char16_t* text = exporter == nullptr ? nullptr : exporter->ExportB(0, -1);
    state.PauseTiming();
    units = text == nullptr ? 0 : std::char_traits<char16_t>::length(text);
    if (exporter != nullptr) exporter->Release();
    state.ResumeTiming();
    if (units == 0) {
      state.SkipWithError("export failed");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(units));
}

void Register(const char* name, void (*function)(benchmark::State&)) {
  benchmark::RegisterBenchmark(name, function)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(3)
      ->Repetitions(3)
      ->ReportAggregatesOnly(true);
}

}  // namespace

}  // namespace RESTClient::bench

int main(int argc, char** argv) {
  using namespace RESTClient::bench;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  std::printf("document: %zu rows, %zu bytes\n", kDocumentRows, TheDocument().size());

  Register("ComponentImport", ComponentImport);
#ifdef TQGRIDLET_OWN_READER_PATH
  Register("ComponentImportOwnReader", ComponentImportOwnReader);
#endif
#ifdef TQGRIDLET_SIMDJSON_PATH
  Register("ComponentImportSimdjson", ComponentImportSimdjson);
#endif
  Register("NlohmannDomParse", NlohmannDomParse);
  Register("NlohmannSaxAccept", NlohmannSaxAccept);
#ifdef GRIDLET_BENCH_SIMDJSON
  Register("SimdjsonDomParse", SimdjsonDomParse);
#endif
  Register("ComponentExport", ComponentExport);

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf(
      "\nspeed ratios (above 1: the first is faster; the import aims at 0.4 or more "
      "of SimdjsonDomParse):\n");
  reporter.PrintSpeedRatio("ComponentImport", "NlohmannDomParse");
  reporter.PrintSpeedRatio("ComponentImport", "NlohmannSaxAccept");
  reporter.PrintSpeedRatio("ComponentImport", "SimdjsonDomParse");
  reporter.PrintSpeedRatio("ComponentImport", "ComponentImportOwnReader");
  reporter.PrintSpeedRatio("ComponentImportSimdjson", "SimdjsonDomParse");
  reporter.PrintSpeedRatio("ComponentImportSimdjson", "ComponentImport");
  reporter.PrintSpeedRatio("NlohmannDomParse", "SimdjsonDomParse");
  return 0;
}
