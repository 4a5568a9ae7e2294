// A set carried out on the simulated radio: the radio's time, whose minute starts at :00 as the
// entry's last digit lands.
#include "radio/radio_sets.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace paragon {
namespace {

struct ClockSet : ::testing::Test, testing::RadioSessionFixture {
  ClockSet() : RadioSessionFixture(sim::RadioClockReading{1, 5, 3, 0, 0}) {}
  // How far the radio's clock is behind the computer's, in seconds.
  double behind() {
    const sim::RadioClockReading r = radio.clock();
    return clock.now - (r.hours * 3600.0 + r.minutes * 60.0 + r.seconds);
  }
  int carryOut(int hour, int minute, bool atMinuteStart) {
    RadioSet set;
    set.kind = SetKind::Clock;
    set.hour = hour;
    set.minute = minute;
    set.atMinuteStart = atMinuteStart;
    return carryOutSet(session, set, [this] { (void)readRadioStatus(session); });
  }
};

TEST_F(ClockSet, ItsLastKeyIsHeldForTheMinutesStart) {
  clock.now = 10 * 3600 + 57.5;  // 10:00:57.5, the set for 10:01
  EXPECT_EQ(carryOut(10, 1, true), kSetDone);
  EXPECT_NEAR(behind(), 0.0, 1.0);
  EXPECT_GE(clock.now, 10 * 3600 + 60.0);
}

// Past the minute's start it is typed at once; the radio is as far behind as the set was late.
// A set not held (the console's) is typed at once too.
TEST_F(ClockSet, LateOrNotHeldItIsTypedAtOnce) {
  clock.now = 10 * 3600 + 65.0;  // 10:01:05
  EXPECT_EQ(carryOut(10, 1, true), kSetDone);
  EXPECT_NEAR(behind(), 5.0, 1.0);
  const double before = clock.now;
  clock.now = 10 * 3600 + 2 * 60 + 30.0;
  EXPECT_EQ(carryOut(10, 2, false), kSetDone);
  EXPECT_LT(clock.now - before, 90.0);
  EXPECT_NEAR(behind(), 30.0, 1.0);
}

}  // namespace
}  // namespace paragon
