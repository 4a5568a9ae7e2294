// The program's idle time: the status is asked for every poll period, and soon after the last
// one read while someone watches.
#include "network/idle_service.h"

#include <gtest/gtest.h>

#include "support/engine_fixture.h"

namespace paragon {
namespace {

struct Idle : ::testing::Test, testing::RadioSessionFixture {
  Idle() : RadioSessionFixture(sim::RadioClockReading{1, 5, 3, 0, 0}) {}
  // The polls in `seconds` of the clock, each dump taking 0.3 s of the line.
  int pollsIn(double seconds, double pollSeconds, bool watched) {
    int polls = 0;
    const double end = clock.now + seconds;
    IdleWork work;
    work.pollSeconds = pollSeconds;
    work.refresh = [&] {
      ++polls;
      clock.sleep(0.3);
    };
    work.watched = [watched] { return watched; };
    work.watchedSeconds = 0.1;
    serveWhileIdle(session, work, [&](double wait, const Wakeup*) {
      if (clock.now >= end) return true;
      clock.sleep(wait < 0 ? end - clock.now : std::min(wait, end - clock.now));
      return false;
    });
    return polls;
  }
};

TEST_F(Idle, WatchedTheStatusFollowsTheLastOneReadElseThePollPeriodSetsThePace) {
  EXPECT_EQ(pollsIn(10, 2, false), 4);
  // Watched: a dump every 0.3 s of the line and 0.1 s after it.
  EXPECT_GE(pollsIn(10, 2, true), 24);
  // Polling off stays off, watched or not.
  EXPECT_EQ(pollsIn(10, 0, true), 0);
}

}  // namespace
}  // namespace paragon
