#pragma once
// KALIBRO's screen as it shows the timing defaults when each counting loop takes no time (the
// fake clock, or a machine far faster than the one the figures were made for): the texts every
// test of it compares with, the unit test exactly and the terminal's to within the clock's tick.
#include <string>
#include <vector>

namespace paragon::testing {

inline const std::vector<std::string>& expectedCalibrationScreen() {
  static const std::vector<std::string> lines = {
      "VELTRAN/TORVEK timing defaults",
      "set for 7.16 MHz. CPU",
      "--------------------------------",
      "              FAST",
      "BASIC * FOR X = 1 TO 200  =  0.0",
      "   Program default (.477) =  0.5",
      "",
      "BASIC * FOR X = 1 TO 335  =  0.0",
      "               Using (.9) =  0.9",
      "",
      "--------------------------------",
      "             VOICE",
      "BASIC * FOR X = 1 TO 3000 =  0.0",
      "    Program default (8.1) =  8.1",
      "",
      "BASIC * FOR X = 1 TO 5000 =  0.0",
      "             Using (13.5) = 13.5",
  };
  return lines;
}

}  // namespace paragon::testing
