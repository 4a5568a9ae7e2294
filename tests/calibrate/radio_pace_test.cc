// The search for the radio's pace, on the fake platform against a radio that loses a key that
// comes too soon after the last.
#include "calibrate/radio_pace.h"

#include <gtest/gtest.h>

#include "support/fake_platform.h"
#include "support/simulated_radio.h"

namespace paragon::calibrate {
namespace {

TEST(RadioPace, ThePausesTriedAndTheAdvice) {
  EXPECT_EQ(pausesToTry(0.477), (std::vector<double>{0.477, 0.40, 0.30, 0.25, 0.20, 0.15, 0.12,
                                                     0.10, 0.08, 0.06, 0.05}));
  EXPECT_EQ(pausesToTry(0.25),
            (std::vector<double>{0.25, 0.20, 0.15, 0.12, 0.10, 0.08, 0.06, 0.05}));
  EXPECT_EQ(pausesToTry(0.05), std::vector<double>{0.05});
  struct Case {
    double shortest, advised;
  };
  for (const Case& c :
       {Case{0.12, 0.18}, Case{0.15, 0.23}, Case{0.05, 0.08}, Case{0.10, 0.15}, Case{0.477, 0.72}})
    EXPECT_DOUBLE_EQ(advisedDelay(c.shortest), c.advised) << c.shortest;
  // What a delay makes of the work: a save's three keys a channel and its status, at least.
  EXPECT_GT(workTimes(0.477).save, 62 * 3 * 0.477);
  EXPECT_LT(workTimes(0.2).load, workTimes(0.477).load);
}

struct PaceFixture : ::testing::Test {
  testing::FakeClock clock;
  testing::SimulatedRadio line{clock, sim::RadioClockReading{3, 20, 9, 5, 7}};
  RadioSession s{clock, ".", line.opener(), "COM1", nullptr};
  PaceFixture() {
    s.settings.fastDelay = 0.25f;
    openRadio(s);
    (void)readRadioStatus(s);
    display = s.status.display;
  }
  ClockDisplay display;  // at the start, to be put back
};

// A radio that needs 0.115 s between keys passes 0.25 down to 0.12 and fails 0.10; the search
// stops there, the radio shows the VFO it had, and the session's delay is as it was.
TEST_F(PaceFixture, TheShortestPauseThatPassesTwentyDumpsInARow) {
  line.keyTime = 0.115;
  std::vector<PauseTried> seen;
  const PaceResult r =
      findShortestPause(s, {nullptr, [&](const PauseTried& t) { seen.push_back(t); }});
  ASSERT_EQ(r.tried.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_TRUE(r.tried[i].passed) << r.tried[i].pause;
    EXPECT_EQ(r.tried[i].dumpsShown, kDumpsToPass);
  }
  EXPECT_DOUBLE_EQ(r.tried[4].pause, 0.10);
  EXPECT_FALSE(r.tried[4].passed);
  EXPECT_LT(r.tried[4].dumpsShown, kDumpsToPass);
  EXPECT_EQ(r.tried[4].why, "the display key was lost");
  ASSERT_TRUE(r.shortest);
  EXPECT_DOUBLE_EQ(*r.shortest, 0.12);
  EXPECT_TRUE(r.leftAsItWas);
  EXPECT_EQ(s.status.vfo, Vfo::A);
  EXPECT_EQ(s.status.display, display);
  EXPECT_FLOAT_EQ(s.settings.fastDelay, 0.25f);
  EXPECT_GE(seen.size(), 4u * kDumpsToPass);
  EXPECT_EQ(line.model.memoriesText(), sim::RadioModel([] { return 0.0; }, {}).memoriesText());
}

// A radio that takes every key: every pause passes, down to the shortest tried.
TEST_F(PaceFixture, ARadioThatTakesEveryKeyPassesTheShortestTried) {
  const PaceResult r = findShortestPause(s, {});
  EXPECT_EQ(r.tried.size(), pausesToTry(0.25).size());
  ASSERT_TRUE(r.shortest);
  EXPECT_DOUBLE_EQ(*r.shortest, 0.05);
}

// A fast delay in use that loses keys is no end: longer pauses are tried until one passes.
TEST_F(PaceFixture, AFastDelayThatLosesKeysSearchesUpwards) {
  line.keyTime = 0.33;
  const PaceResult r = findShortestPause(s, {});
  ASSERT_EQ(r.tried.size(), 3u);
  EXPECT_DOUBLE_EQ(r.tried[0].pause, 0.25);
  EXPECT_DOUBLE_EQ(r.tried[1].pause, 0.30);
  EXPECT_FALSE(r.tried[1].passed);
  ASSERT_TRUE(r.shortest);
  EXPECT_DOUBLE_EQ(*r.shortest, 0.40);
  EXPECT_TRUE(r.leftAsItWas);
  EXPECT_EQ(longerPauses(1.0), (std::vector<double>{2.0}));
}

// A radio that falls silent in the middle is named as silent, not as losing keys, and the
// search ends there.
TEST_F(PaceFixture, ARadioThatFallsSilentEndsTheSearch) {
  line.answeredRequests = line.requests + 30;
  const PaceResult r = findShortestPause(s, {});
  EXPECT_TRUE(r.silent);
  ASSERT_FALSE(r.tried.empty());
  EXPECT_TRUE(r.tried.back().silent);
  EXPECT_EQ(r.tried.back().why, "a status request got no answer");
}

// Esc in the middle of a pause stops it, and the VFO and the display are put back.
TEST_F(PaceFixture, AStopPutsTheRadioBack) {
  int asked = 0;
  const PaceResult r = findShortestPause(s, {[&] { return ++asked == 8; }, nullptr});
  EXPECT_TRUE(r.stopped);
  EXPECT_TRUE(r.tried.empty());
  EXPECT_TRUE(r.leftAsItWas);
  EXPECT_EQ(s.status.vfo, Vfo::A);
  EXPECT_EQ(s.status.display, display);
}

}  // namespace
}  // namespace paragon::calibrate
