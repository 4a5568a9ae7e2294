/*
 * Pins the estimates of time left for saves, loads and erases, then the row of text that shows
 * them. The expected seconds are built by hand from pauses and kStatusExchangeSeconds, so a new
 * value for that constant needs no edits here. The row tests pass their seconds in directly and do
 * not depend on the estimates.
 */
#include "dialogs/transfer_progress.h"

#include <gtest/gtest.h>

namespace paragon {
namespace {

// The time left counts the pauses and status exchanges the rest of the transfer still needs.
TEST(TransferProgress, TheTimeLeftCountsThePausesStillNeeded) {
  struct Case {
    const char* what;
    double seconds;
    double expected;
  };
  const double x = kStatusExchangeSeconds;
  // In the last case 5 of 20 channels were in use, a share of 0.25, so each of the 40 left adds a
  // quarter of 5.5 + 2 * x.
  for (const Case& c : {
           Case{"a save at its start: three keys and a status a channel",
                saveSecondsLeft(62, 0, 0, 0.5), 62 * (1.5 + x)},
           Case{"half the channels so far in use: half a pause more a channel",
                saveSecondsLeft(10, 20, 10, 0.5), 10 * (1.5 + x + 0.25)},
           Case{"nothing left", saveSecondsLeft(0, 62, 31, 0.5), 0},
           Case{"a load: the keys of the records left and two statuses each",
                loadSecondsLeft({20, 18, 0}, 0.05), 38 * 0.05 + 6 * x},
           Case{"an erase at its start: each channel shown", eraseSecondsLeft(62, 0, 0, 0.5),
                62 * (1.5 + x)},
           Case{"an erase with one channel in four in use: a store and an erase for those",
                eraseSecondsLeft(40, 20, 5, 0.5), 40 * (1.5 + x + 0.25 * (5.5 + 2 * x))},
       })
    EXPECT_NEAR(c.seconds, c.expected, 1e-9) << c.what;
}

TEST(TransferProgress, TheRowSaysHowFarAndWhatIsLeft) {
  // Channel numbers start at 0, so 17 is the 18th of 62. Seconds go to the nearest whole: 100.4
  // gives 1:40, and 9.6 below gives 0:10.
  EXPECT_EQ(channelProgressText(17, 100.4),
            "channel 17 \xfa 18 of 62 \xfa about 1:40 left \xfa Esc stops after this channel");
  EXPECT_EQ(channelProgressText(0, 9.6),
            "channel 00 \xfa 1 of 62 \xfa about 0:10 left \xfa Esc stops after this channel");
  EXPECT_EQ(progressText("record", 1, 31, 9.6),
            "record 1 of 31 \xfa about 0:10 left \xfa Esc stops after this record");
}

}  // namespace
}  // namespace paragon
