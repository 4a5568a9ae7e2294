#include "foundations/pause.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"

namespace paragon {
namespace {

using testing::FakeClock;

TEST(WaitSeconds, ZeroReturnsAtOnce) {
  FakeClock c;
  c.now = 1000;
  waitSeconds(c, 0);
  EXPECT_EQ(c.slept, 0);
}

TEST(WaitSeconds, TheMidnightRule) {
  struct Case {
    double start;
    float seconds;
    double end;  // the clock when the pause returns
  };
  for (const Case& k : {Case{86399.7, 0.477f, 0.177}, Case{86399.45, 0.4f, 86399.85},
                        Case{86390, 13.5f, 3.5}, Case{36000, 0.477f, 36000.477}}) {
    FakeClock c;
    c.now = k.start;
    waitSeconds(c, k.seconds);
    EXPECT_NEAR(c.secondsSinceMidnight(), k.end, 0.01) << k.start << " + " << k.seconds;
    EXPECT_GE(c.secondsSinceMidnight() + 1e-6, k.end);
  }
}

TEST(WaitSeconds, APauseLastsItsTimeAtAnyHour) {
  // Late in the day a single-precision clock moves in steps of 7.8 ms; the pause does not.
  for (double start : {600.0, 36000.0, 86000.0}) {
    FakeClock c;
    c.now = start;
    waitSeconds(c, 0.05f);
    EXPECT_NEAR(c.now - start, 0.05, 1e-6) << start;
  }
}

TEST(WaitSeconds, TargetMissedAcrossMidnightDoesNotWaitADay) {
  // A clock that jumps past midnight while the pause sleeps (a stalled machine).
  struct JumpyClock : FakeClock {
    void sleep(double) override { now = 5.0; }
  } c;
  c.now = 86399.5;
  waitSeconds(c, 0.3f);
  EXPECT_EQ(c.now, 5.0);
}

}  // namespace
}  // namespace paragon
