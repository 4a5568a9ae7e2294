#pragma once
// KALIBRO --radio: the pace search on the radio, as plain lines in the terminal, and the advice
// written into PARAGON.USR when the operator agrees.
namespace paragon::calibrate {

// Runs it in the current folder; returns the exit status.
int runRadioMode();

}  // namespace paragon::calibrate
