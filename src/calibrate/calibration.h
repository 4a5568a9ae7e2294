#pragma once
// KALIBRO's measurements: how long an empty counting loop and the pause routine take on this
// computer, for the two delay settings of PARAGON.USR.
#include <functional>
#include <string>
#include <string_view>

#include "platform/interfaces.h"

namespace paragon::calibrate {

// Counts from 1 to `passes` in double precision; every pass really adds and compares.
void countTo(double passes);

// A time in seconds as the template "##.#": one decimal, right-aligned in four columns.
std::string tenths(double seconds);

// Writes the calibration screen line by line through `writeLine` (a line without its end is
// continued by the next write: `ended` tells).
void runCalibration(Clock& clock,
                    const std::function<void(std::string_view text, bool ended)>& write);

}  // namespace paragon::calibrate
