#include "sim/radio_audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace paragon::sim {
namespace {

constexpr double kToneLevel = 0.25;    // each tone at -12 dBFS
constexpr double kNoiseLevel = 0.006;  // the band noise near -45 dBFS

// A one-pole low-pass filter's coefficient for `hz` at the audio rate.
double pole(double hz) { return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / kAudioRate); }

}  // namespace

int filterWidthHz(Filter f) {
  switch (f) {
    case Filter::F60: return 6000;
    case Filter::F24: return 2400;
    case Filter::F18: return 1800;
    case Filter::F050: return 500;
    case Filter::F025: return 250;
  }
  return 2400;
}

std::optional<double> beatToneHz(long long carrierHz, long long dialHz, Mode mode, Filter filter) {
  const double width = filterWidthHz(filter);
  double tone = 0, low = 0, high = width;
  switch (mode) {
    case Mode::Usb: tone = static_cast<double>(carrierHz - dialHz); break;
    case Mode::Lsb:
    case Mode::Rtty: tone = static_cast<double>(dialHz - carrierHz); break;
    case Mode::Cw:
      tone = static_cast<double>(carrierHz - dialHz) + kCwPitchHz;
      low = kCwPitchHz - width / 2;
      high = kCwPitchHz + width / 2;
      break;
    default: return std::nullopt;
  }
  if (tone < std::max(low, 0.0) || tone > high) return std::nullopt;
  return tone;
}

ReceiveAudio::ReceiveAudio(std::vector<long long> carriersHz)
    : carriers_(std::move(carriersHz)), phases_(carriers_.size(), 0.0) {}

// White noise through the filter's passband: two low-pass poles at its top, less what lies
// below its bottom (CW's passband is around its pitch).
double ReceiveAudio::noise(const VfoSetting& heard) {
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  const double white = static_cast<double>(random_) / 2147483648.0 - 1.0;
  const double width = filterWidthHz(heard.filter);
  const bool cw = heard.mode == Mode::Cw;
  const double top = cw ? kCwPitchHz + width / 2 : width;
  const double bottom = cw ? std::max(50.0, kCwPitchHz - width / 2) : 100.0;
  low1_ += pole(top) * (white - low1_);
  low2_ += pole(top) * (low1_ - low2_);
  below_ += pole(bottom) * (low2_ - below_);
  return (low2_ - below_) * kNoiseLevel * 4.0;
}

void ReceiveAudio::render(const VfoSetting& heard, bool silent, std::span<std::int16_t> out) {
  const long long dialHz = static_cast<long long>(heard.frequency) * 10;
  std::vector<double> tones(carriers_.size(), -1);
  for (std::size_t c = 0; c < carriers_.size(); ++c)
    if (const auto tone = beatToneHz(carriers_[c], dialHz, heard.mode, heard.filter))
      tones[c] = *tone;
  for (std::int16_t& sample : out) {
    double v = noise(heard);
    for (std::size_t c = 0; c < carriers_.size(); ++c) {
      if (tones[c] < 0) continue;
      v += kToneLevel * std::sin(2.0 * std::numbers::pi * phases_[c]);
      phases_[c] = std::fmod(phases_[c] + tones[c] / kAudioRate, 1.0);
    }
    sample =
        silent ? 0 : static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
  }
}

}  // namespace paragon::sim
