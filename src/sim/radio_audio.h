#pragma once
// The receive audio the simulated radio gives: the beat tones of steady carriers on the band, as
// the radio's mode and filter let them through, over a faint band noise shaped by the filter,
// as signed 16-bit mono samples at 48 kHz.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/radio_model.h"

namespace paragon::sim {

inline constexpr int kAudioRate = 48000;
// The tone CW is heard at: a carrier on the dial beats at this pitch.
inline constexpr double kCwPitchHz = 700;

// The filter's width in hertz (6.0 is 6000).
int filterWidthHz(Filter f);

// The tone a carrier at `carrierHz` gives the radio tuned to `dialHz`: in USB at carrier - dial,
// in LSB and RTTY at dial - carrier, in CW at carrier - dial + 700; none in AM, FM and TUNE (no
// beat tone), or outside the filter's passband (0 to its width; in CW, 700 +- half of it).
std::optional<double> beatToneHz(long long carrierHz, long long dialHz, Mode mode, Filter filter);

class ReceiveAudio {
 public:
  explicit ReceiveAudio(std::vector<long long> carriersHz);
  // The next samples of the radio as it is set now; a `silent` radio gives silence.
  void render(const VfoSetting& heard, bool silent, std::span<std::int16_t> out);

 private:
  double noise(const VfoSetting& heard);

  std::vector<long long> carriers_;
  std::vector<double> phases_;  // each carrier's tone, in turns, carried from block to block
  std::uint32_t random_ = 0x2545f491;
  double low1_ = 0, low2_ = 0, below_ = 0;  // the noise's filter
};

}  // namespace paragon::sim
