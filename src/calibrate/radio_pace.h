#pragma once
// The shortest pause after which the radio takes every key, measured on the radio: at pauses
// from the operator's fast delay downwards, the VFO key and the display key are pressed the
// pause apart, as a transfer's keys are, and read back in a status dump (only the VFO in use
// and the display change, and both are put back at the end). A pause passes when 20 dumps in a
// row show both keys taken.
#include <functional>
#include <optional>
#include <vector>

#include "radio/radio_session.h"

namespace paragon::calibrate {

inline constexpr int kDumpsToPass = 20;

// The pauses tried, longest first: the fast delay in use, then each of the usual steps below it.
std::vector<double> pausesToTry(double fastDelay);

// The pauses tried, shortest first, when the fast delay in use loses keys: the steps above it
// up to 2 s.
std::vector<double> longerPauses(double fastDelay);

// The fast delay advised for a shortest pause that passed: half as long again, rounded up to
// the next hundredth of a second.
double advisedDelay(double shortest);

struct PauseTried {
  double pause = 0;
  int dumpsShown = 0;  // dumps in a row that showed the key taken
  bool passed = false;
  std::string why;      // of a pause that failed: which key was lost, or that no dump came
  bool silent = false;  // no dump came: the radio fell silent, which no pause mends
};

struct PaceResult {
  std::vector<PauseTried> tried;
  std::optional<double> shortest;  // the shortest pause that passed
  bool stopped = false;            // the operator stopped it (Esc)
  bool silent = false;             // the radio fell silent: the search ended there
  bool leftAsItWas = true;         // the radio shows the VFO it had at the start
};

struct PaceWatch {
  // Asked before every key: true stops the search (the radio is then put back).
  std::function<bool()> stopAsked;
  // Told after each dump of the pause being tried, and when a pause is decided.
  std::function<void(const PauseTried&)> progress;
};

// Runs the search on an open radio; the session's fast delay is as it was afterwards. The
// radio is put back at the fast delay in use (the VFO it had) whatever ended the search, a stop
// signal too (which then ends the program). When the fast delay in use loses keys, longer ones
// are tried until one passes.
PaceResult findShortestPause(RadioSession& s, const PaceWatch& watch);

// What a delay makes of the operator's work, in seconds: a save of 62 channels, a load of 62
// records of a usual length, a frequency set from a logging program.
struct WorkTimes {
  double save = 0, load = 0, frequencySet = 0;
};
WorkTimes workTimes(double fastDelay);

}  // namespace paragon::calibrate
