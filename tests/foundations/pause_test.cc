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
    float end;  // the clock when the pause returns
  };
  for (const Case& k : {Case{86399.7, 0.477f, 0.177f}, Case{86399.45, 0.4f, 86399.85f},
                        Case{86390, 13.5f, 3.5f}, Case{36000, 0.477f, 36000.477f}}) {
    FakeClock c;
    c.now = k.start;
    waitSeconds(c, k.seconds);
    // The float target and the double clock agree to the clock's single precision.
    EXPECT_NEAR(c.secondsSinceMidnight(), k.end, 0.01) << k.start << " + " << k.seconds;
    EXPECT_GE(c.secondsSinceMidnight() + 1e-3f, k.end);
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
