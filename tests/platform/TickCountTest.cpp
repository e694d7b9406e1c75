// The tick count: a millisecond clock truncated to 32 bits (the steady clock
// on Linux, the system's tick count on Windows), and the source that tests
// install in its place.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/TickCount.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace RESTClient::platform {
namespace {

// The clock that the tick count stands for.
uint32_t SystemClockMilliseconds() {
#if defined(_WIN32)
  return ::GetTickCount();
#else
  const auto elapsed = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
#endif
}

// Ticks handed out in order by the installed source.
std::vector<uint32_t> scriptedTicks;
size_t nextScriptedTick = 0;
uint32_t ScriptedTick() {
  return scriptedTicks.at(nextScriptedTick++);
}

class InstalledTickSource : public ::testing::Test {
 protected:
  void TearDown() override { SetTickSource(nullptr); }
  void Script(std::vector<uint32_t> ticks) {
    scriptedTicks = std::move(ticks);
    nextScriptedTick = 0;
    SetTickSource(&ScriptedTick);
  }
};

TEST(RealTickCount, IsTheSystemClockInMillisecondsModulo2To32) {
  // Read between two readings of the clock it stands for; the differences
  // are taken modulo 2^32, as a caller of the tick count would.
  const uint32_t before = SystemClockMilliseconds();
  const uint32_t tick = GetTickCount();
  const uint32_t after = SystemClockMilliseconds();
  EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before));
}

TEST_F(InstalledTickSource, AnswersEveryCall) {
  Script({5, 6, 1000});
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(GetTickCount(), 6u);
  EXPECT_EQ(GetTickCount(), 1000u);
}

TEST_F(InstalledTickSource, AgeAcrossTheWrapIsTheUnsignedDifference) {
  Script({0xFFFFFF00u, 0x00000100u});
  const uint32_t storedAt = GetTickCount();
  const uint32_t now = GetTickCount();
  EXPECT_EQ(static_cast<uint32_t>(now - storedAt), 0x200u);
}

TEST_F(InstalledTickSource, NullRestoresTheRealClock) {
  Script({7});
  EXPECT_EQ(GetTickCount(), 7u);
  SetTickSource(nullptr);
  const uint32_t before = SystemClockMilliseconds();
  const uint32_t tick = GetTickCount();
  const uint32_t after = SystemClockMilliseconds();
  EXPECT_LE(static_cast<uint32_t>(tick - before), static_cast<uint32_t>(after - before));
  EXPECT_EQ(nextScriptedTick, 1u) << "the removed source was asked again";
}

}  // namespace
}  // namespace RESTClient::platform
