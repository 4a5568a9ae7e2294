// The simulated radio's receive audio: the beat tone of a carrier in each mode and filter, and
// what the samples hold.
#include "sim/radio_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/tone_share.h"

namespace paragon::sim {
namespace {

TEST(RadioAudio, ACarrierBeatsAsTheModeAndFilterLetIt) {
  const struct {
    long long carrier, dial;
    Mode mode;
    Filter filter;
    double tone;  // below 0: not heard
  } cases[] = {
      {14'070'700, 14'070'000, Mode::Usb, Filter::F24, 700},
      {14'070'700, 14'070'500, Mode::Usb, Filter::F24, 200},
      {7'029'500, 7'030'000, Mode::Lsb, Filter::F24, 500},
      {7'029'500, 7'030'000, Mode::Rtty, Filter::F24, 500},
      {14'070'000, 14'070'000, Mode::Cw, Filter::F050, 700},
      {14'070'200, 14'070'000, Mode::Cw, Filter::F050, 900},
      // Outside the passband: above the filter's width, below the dial in USB, past CW's.
      {14'073'000, 14'070'000, Mode::Usb, Filter::F24, -1},
      {14'069'000, 14'070'000, Mode::Usb, Filter::F60, -1},
      {14'070'300, 14'070'000, Mode::Cw, Filter::F050, -1},
      {14'070'200, 14'070'000, Mode::Cw, Filter::F025, -1},
      // No beat tone at all.
      {14'070'700, 14'070'000, Mode::Am, Filter::F60, -1},
      {14'070'700, 14'070'000, Mode::Fm, Filter::F60, -1},
  };
  for (const auto& c : cases) {
    const auto tone = beatToneHz(c.carrier, c.dial, c.mode, c.filter);
    if (c.tone < 0)
      EXPECT_FALSE(tone) << c.carrier << " on " << c.dial << " gives " << *tone;
    else
      EXPECT_EQ(tone.value_or(-1), c.tone) << c.carrier << " on " << c.dial;
  }
}

using testing::toneShare;

TEST(RadioAudio, TheSamplesHoldTheToneOverAFaintNoiseAndASilentRadioNothing) {
  ReceiveAudio audio({14'070'700});
  VfoSetting heard{1'407'000, Mode::Usb, Filter::F24};
  std::vector<std::int16_t> s(kAudioRate / 5);  // 200 ms
  audio.render(heard, false, s);
  EXPECT_GT(toneShare(s, 700), 0.9);
  EXPECT_LT(toneShare(s, 1200), 0.01);
  // Retuned, the tone moves with the dial.
  heard.frequency = 1'407'050;
  audio.render(heard, false, s);
  EXPECT_GT(toneShare(s, 200), 0.9);
  // AM: no tone, only the noise, faint.
  heard.mode = Mode::Am;
  audio.render(heard, false, s);
  double peak = 0;
  for (std::int16_t x : s) peak = std::max(peak, std::abs(x / 32768.0));
  EXPECT_GT(peak, 0.0);
  EXPECT_LT(peak, 0.05);
  audio.render(heard, true, s);
  for (std::int16_t x : s) ASSERT_EQ(x, 0);
}

}  // namespace
}  // namespace paragon::sim
