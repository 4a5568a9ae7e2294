/*
 * Times an empty counting loop and the pause routine against the clock and writes each figure
 * after its label. runCalibration takes the FAST pairs and then the VOICE pairs, and within a pair
 * the loop comes before the pause. Clock and output both come from the caller, and nothing is kept
 * between runs.
 */
#include "calibrate/calibration.h"

#include <array>
#include <cstdio>

#include "foundations/pause.h"

namespace paragon::calibrate {
namespace {

struct Pair {
  int passes;
  float delay;
  std::string_view loopLabel;
  std::string_view delayLabel;
};

constexpr std::array<Pair, 2> kFast = {{
    {200, 0.477f, "BASIC * FOR X = 1 TO 200  = ", "   Program default (.477) = "},
    {335, 0.9f, "BASIC * FOR X = 1 TO 335  = ", "               Using (.9) = "},
}};
constexpr std::array<Pair, 2> kVoice = {{
    {3000, 8.1f, "BASIC * FOR X = 1 TO 3000 = ", "    Program default (8.1) = "},
    {5000, 13.5f, "BASIC * FOR X = 1 TO 5000 = ", "             Using (13.5) = "},
}};
constexpr std::string_view kRule = "--------------------------------";

// The time between two readings of the clock, across midnight as well.
double between(double start, double end) {
  // An end below the start means midnight has passed: from 86399.5 to 0.5 is 0.5 + 86400 - 86399.5
  // = 1 second.
  return end >= start ? end - start : end + 86400.0 - start;
}

}  // namespace

void countTo(double passes) {
  // volatile: the loop is the measurement, so the compiler may neither drop nor shorten it.
  volatile double x = 1;
  while (x <= passes) x = x + 1;
}

std::string tenths(double seconds) {
  char text[32];
  // Four columns are the least, not the most: 0.9 becomes " 0.9", but 123.4 takes five.
  std::snprintf(text, sizeof text, "%4.1f", seconds);
  return text;
}

void runCalibration(Clock& clock, const std::function<void(std::string_view, bool)>& write) {
  const auto measure = [&](const Pair& p, bool last) {
    double start = clock.secondsSinceMidnight();
    write(p.loopLabel, false);
    countTo(p.passes);
    write(tenths(between(start, clock.secondsSinceMidnight())), true);
    write(p.delayLabel, false);
    // Read again once the label is out, so that writing it does not count as part of the pause.
    start = clock.secondsSinceMidnight();
    waitSeconds(clock, p.delay);
    write(tenths(between(start, clock.secondsSinceMidnight())), true);
    if (!last) write("", true);
  };
  write("VELTRAN/TORVEK timing defaults", true);
  write("set for 7.16 MHz. CPU", true);
  write(kRule, true);
  write("              FAST", true);
  for (const Pair& p : kFast) measure(p, false);
  write(kRule, true);
  write("             VOICE", true);
  // Counted by index because the last pair must be known: no blank line follows it.
  for (std::size_t i = 0; i < kVoice.size(); ++i) measure(kVoice[i], i + 1 == kVoice.size());
}

}  // namespace paragon::calibrate
