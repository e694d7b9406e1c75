// What an import may hold at its peak beyond the body itself, for the
// bodies that once took all memory: a JSON bomb of empty rows (what 300 KB
// of gzip expand to), sparse rows that each bring a key of their own, and
// the largest table the caps allow. The 32-bit build has 2 GiB of address
// space for the body, the import and the table together.
//
// Sanitizer runtimes keep freed blocks in quarantine and add shadow
// memory, so the bounds hold in the plain build only; the sanitizer build
// checks the statuses and prints the figures.
#include <cstdio>

#include "GridletFixture.h"
#include "support/PeakMemory.h"

namespace RESTClient::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kBoundsApply = false;
#else
constexpr bool kBoundsApply = true;
#endif

constexpr size_t kMiB = size_t{1} << 20;

std::string SparseRows(size_t rows) {
  std::string body = "[";
  for (size_t row = 0; row < rows; ++row) {
    if (row > 0) body += ',';
    body += "{\"k" + std::to_string(row) + "\":1}";
  }
  return body + "]";
}

// Imports `body` into a new table; the peak resident memory above what the
// process held before, in bytes (on Windows a bound above it: PeakMeasure).
size_t PeakGrowthOfImport(const std::string& body, int32_t expectedStatus, const char* what) {
  const PeakMeasure measure;
  EXPECT_TRUE(measure.available()) << "resident memory cannot be read here";
  {
    DataTable table;
    EXPECT_EQ(Import(table, body), expectedStatus);
  }
  const size_t growth = measure.growth();
  std::printf("%s: body %zu MiB, peak growth %zu MiB\n", what, body.size() / kMiB, growth / kMiB);
  return growth;
}

void ExpectGrowthWithin(size_t growth, size_t bound) {
  if (kBoundsApply) {
    EXPECT_LT(growth, bound);
  }
}

TEST(ImportPeakMemory, ABombOfEmptyRowsStopsAtTheCap) {
  // 104,857,601 rows, 300 MiB: the expansion of 300 KB of gzip.
  const std::string body = RepeatedRows("{}", 104'857'601);
  const size_t growth = PeakGrowthOfImport(body, kGridletBeyondCaps, "JSON bomb");
  ExpectGrowthWithin(growth, 128 * kMiB);
}

TEST(ImportPeakMemory, SparseRowsStopBeforeTheirCells) {
  // 35 KB asking for 3000 x 3000 cells, and 1.5 MB asking for 160,000 x
  // 160,000.
  for (const size_t rows : {size_t{3000}, size_t{160'000}}) {
    SCOPED_TRACE(rows);
    const std::string body = SparseRows(rows);
    const size_t growth = PeakGrowthOfImport(body, kGridletBeyondCaps, "sparse rows");
    ExpectGrowthWithin(growth, 8 * kMiB);
  }
}

TEST(ImportPeakMemory, TheLargestTableOfEmptyRows) {
  const std::string body = RepeatedRows("{}", static_cast<size_t>(kGridletMaxCells));
  const size_t growth = PeakGrowthOfImport(body, kGridletImported, "empty rows at the cap");
  ExpectGrowthWithin(growth, 160 * kMiB);
}

TEST(ImportPeakMemory, TheLargestTableOfAllColumns) {
  // Only the bound is of interest here, and it takes half a minute under a
  // sanitizer; the smaller tables cover the same code there.
  if (!kBoundsApply) GTEST_SKIP() << "peak bounds hold in the plain build only";
  // 4096 rows of 4096 members: 16,777,216 cells, the most a table holds.
  std::string row = "{";
  for (int32_t key = 0; key < kGridletMaxColumns; ++key) {
    if (key > 0) row += ',';
    row += "\"" + std::to_string(key) + "\":" + std::to_string(key % 10);
  }
  row += "}";
  const std::string body = RepeatedRows(row, static_cast<size_t>(kGridletMaxColumns));
  const size_t growth = PeakGrowthOfImport(body, kGridletImported, "all columns at the cap");
  // The staged cells, the table's cells and their texts.
  ExpectGrowthWithin(growth, 640 * kMiB);
}

}  // namespace
}  // namespace RESTClient::test
