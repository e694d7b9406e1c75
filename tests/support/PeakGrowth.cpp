#include "PeakGrowth.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/PeakMemory.h"

namespace RESTClient::test {

size_t PeakGrowthDuring(const std::function<void()>& operation) {
  if (!RestartPeakResidentMemory()) {
    ADD_FAILURE() << "the peak resident memory cannot be restarted here";
    operation();
    return 0;
  }
  const size_t before = PeakResidentBytes();
  operation();
  const size_t peak = PeakResidentBytes();
  const size_t growth = peak > before ? peak - before : 0;
  const std::string mib = std::to_string(growth / kMiB);
  ::testing::Test::RecordProperty("peak_growth_mib", mib);
  std::printf("peak resident memory during the operation: +%s MiB\n", mib.c_str());
  return growth;
}

void ExpectPeakWithin(size_t growth, size_t bound) {
  if (kPeakBoundsApply) {
    EXPECT_LE(growth / kMiB, bound / kMiB) << "MiB of resident memory added, against the bound";
  }
}

}  // namespace RESTClient::test
