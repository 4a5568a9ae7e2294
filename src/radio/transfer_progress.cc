/*
 * Estimates the seconds a transfer still needs, words them as a progress line and draws it on the
 * first message row, with the stop question on the row below. The estimates are plain arithmetic
 * on the caller's counts; only the last three functions use the screen or keyboard.
 */
#include "radio/transfer_progress.h"

#include <cmath>
#include <numeric>

#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "memfile/radio_values.h"

namespace paragon {

double saveSecondsLeft(int channelsLeft, int channelsDone, int inUseSoFar, double fastDelay) {
  // Zero until a channel is done, which avoids a division by zero. With 5 of 20 in use, 10 left
  // and a delay of 0.1, the result is 10 * (0.3 + 0.267 + 0.025), about 5.9 seconds.
  const double inUseShare = channelsDone > 0 ? static_cast<double>(inUseSoFar) / channelsDone : 0;
  return channelsLeft * (3 * fastDelay + kStatusExchangeSeconds + inUseShare * fastDelay);
}

double loadSecondsLeft(const std::vector<int>& keysOfRecordsLeft, double fastDelay) {
  const int keys = std::accumulate(keysOfRecordsLeft.begin(), keysOfRecordsLeft.end(), 0);
  return keys * fastDelay + static_cast<double>(keysOfRecordsLeft.size()) * kStatusExchangeSeconds;
}

double eraseSecondsLeft(int channelsLeft, double fastDelay) {
  // Each channel: its five keys, then the status that shows whether it was kept.
  return channelsLeft * (5 * fastDelay + kStatusExchangeSeconds);
}

std::string minutesAndSeconds(double secondsLeft) {
  // Rounded before the split, so 59.6 gives "1:00" and not "0:60".
  const int seconds = static_cast<int>(std::lround(secondsLeft));
  return std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") +
         std::to_string(seconds % 60);
}

namespace {

// \xfa is the middle dot of code page 437.
std::string withTimeLeft(const std::string& where, const std::string& unit, double secondsLeft) {
  return where + " \xfa about " + minutesAndSeconds(secondsLeft) +
         " left \xfa Esc stops after this " + unit;
}

}  // namespace

std::string progressText(const std::string& unit, int number, int total, double secondsLeft) {
  return withTimeLeft(unit + " " + std::to_string(number) + " of " + std::to_string(total), unit,
                      secondsLeft);
}

std::string channelProgressText(int channel, double secondsLeft) {
  return withTimeLeft("channel " + twoDigits(channel) + " \xfa " + std::to_string(channel + 1) +
                          " of " + std::to_string(kLastChannel + 1),
                      "channel", secondsLeft);
}

void showProgress(Ui& ui, const std::string& text) {
  // The blanks up to column 80 wipe what a longer text left behind; the `min` keeps the unsigned
  // count from wrapping when the text exceeds 80.
  printAt(ui, ui.form.messageTop, 1,
          text + std::string(80 - std::min<std::size_t>(80, text.size()), ' '));
}

void clearProgress(Ui& ui) { printAt(ui, ui.form.messageTop, 1, std::string(80, ' ')); }

bool stopRequested(Ui& ui, const std::string& unit) {
  // Without a waiting Esc nothing is asked and the transfer goes on.
  if (!ui.keyboard.takeEscape()) return false;
  return askKeyAt(ui, ui.form.messageTop + 1, 1, true, "Stop after this " + unit + " Y/N?",
                  "YyNn") == 'Y';
}

}  // namespace paragon
