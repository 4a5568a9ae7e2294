#pragma once
// How much of some audio's power lies at one tone (Goertzel): near 1 for a pure tone there.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace paragon::testing {

inline double toneShare(const std::vector<std::int16_t>& s, double hz, double rate = 48000) {
  const double k = 2 * std::cos(2 * std::numbers::pi * hz / rate);
  double a = 0, b = 0, total = 0;
  for (std::int16_t x : s) {
    const double v = x / 32768.0;
    const double next = v + k * a - b;
    b = a;
    a = next;
    total += v * v;
  }
  const double power = a * a + b * b - k * a * b;
  return total > 0 ? 2 * power / (static_cast<double>(s.size()) * total) : 0;
}

}  // namespace paragon::testing
