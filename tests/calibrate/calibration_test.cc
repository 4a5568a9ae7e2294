#include "calibrate/calibration.h"

#include <gtest/gtest.h>

#include "support/expected_calibration.h"
#include "support/fake_platform.h"

namespace paragon::calibrate {
namespace {

// The report arrives in pieces: each is added to the last line, and an ended piece starts a new
// one.
std::vector<std::string> linesOn(Clock& clock) {
  std::vector<std::string> lines{""};
  runCalibration(clock, [&](std::string_view text, bool ended) {
    lines.back() += text;
    if (ended) lines.emplace_back();
  });
  // Drops the empty line begun after the final ended piece.
  lines.pop_back();
  return lines;
}

TEST(Calibration, TheScreenOnTheFakeClock) {
  // The counting loops take no virtual time: within one tick they show 0.0.
  testing::FakeClock clock;
  const std::vector<std::string>& expected = testing::expectedCalibrationScreen();
  EXPECT_EQ(linesOn(clock), expected);
  EXPECT_NEAR(clock.slept, 0.477 + 0.9 + 8.1 + 13.5, 1e-3);
}

TEST(Calibration, FiguresAreRoundedToTenths) {
  struct Case {
    double seconds;
    const char* shown;
  };
  for (const Case& c :
       {Case{0, " 0.0"}, Case{0.04, " 0.0"}, Case{0.477, " 0.5"}, Case{0.494, " 0.5"},
        Case{8.1, " 8.1"}, Case{13.5, "13.5"}, Case{0.96, " 1.0"}})
    EXPECT_EQ(tenths(c.seconds), c.shown) << c.seconds;
}

TEST(Calibration, APauseAcrossMidnightIsStillPositive) {
  testing::FakeClock clock;
  // The first pause ends at 86399.477 and the second passes 86400, the seconds in a day.
  clock.now = 86399.0;  // the .477 pause and the .9 one run across midnight
  const auto lines = linesOn(clock);
  EXPECT_EQ(lines[5], "   Program default (.477) =  0.5");
  EXPECT_EQ(lines[8], "               Using (.9) =  0.9");
}

TEST(Calibration, TheCountingLoopTakesTimeThatGrowsWithItsPasses) {
  // The loop must not be removed: a hundred million passes take measurable time.
  const auto seconds = [](double passes) {
    timespec a{}, b{};
    clock_gettime(CLOCK_MONOTONIC, &a);
    countTo(passes);
    clock_gettime(CLOCK_MONOTONIC, &b);
    return (b.tv_sec - a.tv_sec) + (b.tv_nsec - a.tv_nsec) / 1e9;
  };
  // A thousand times the passes need only take ten times as long, which leaves room for a busy
  // machine.
  EXPECT_GT(seconds(1e8), 10 * seconds(1e5));
}

}  // namespace
}  // namespace paragon::calibrate
