/*
 * Takes the baseline before the operation and the growth straight after it, ahead of building any
 * message.
 */
#include "PeakGrowth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/PeakMemory.h"

namespace RESTClient::test {

size_t PeakGrowthDuring(const std::function<void()>& operation) {
  const PeakMeasure measure;
  if (!measure.available()) {
    ADD_FAILURE() << "the resident memory cannot be read here";
    // Runs even without a measurement, so a caller's later checks on its effects still apply.
    operation();
    return 0;
  }
  operation();
  const size_t growth = measure.growth();
  const std::string mib = std::to_string(growth / kMiB);
  ::testing::Test::RecordProperty("peak_growth_mib", mib);
  std::printf("peak resident memory during the operation: +%s%s MiB\n",
              measure.exact() ? "" : "at most ", mib.c_str());
  return growth;
}

void ExpectPeakWithin(size_t growth, size_t bound) {
  // Both sides round down to whole MiB: growth of 10.9 MiB keeps a bound of 10 MiB.
  if (kPeakBoundsApply) {
    EXPECT_LE(growth / kMiB, bound / kMiB) << "MiB of resident memory added, against the bound";
  }
}

}  // namespace RESTClient::test
