#include "calibrate/radio_pace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/terminal_guard.h"
#include "radio/radio_link.h"
#include "radio/transfer_time.h"

namespace paragon::calibrate {
namespace {

// The steps below a fast delay, in seconds: finer where radios differ.
constexpr std::array<double, 10> kSteps = {0.40, 0.30, 0.25, 0.20, 0.15,
                                           0.12, 0.10, 0.08, 0.06, 0.05};
// The steps above a fast delay that loses keys, up to the longest a radio may need.
constexpr std::array<double, 13> kLongerSteps = {0.06, 0.08, 0.10, 0.12, 0.15, 0.20, 0.25,
                                                 0.30, 0.40, 0.50, 0.75, 1.00, 2.00};

// The VFO key (the other VFO comes into use) and the display key (the display shows the next
// of tag, date and time): the dump shows what each did, and nothing else changes.
constexpr char kVfoKey = 'F';
constexpr char kDisplayKey = 'B';

// The session's fast delay for as long as this lives.
class PauseInUse {
 public:
  PauseInUse(RadioSession& s, double pause) : s_(s), was_(s.settings.fastDelay) {
    s_.settings.fastDelay = static_cast<float>(pause);
  }
  ~PauseInUse() { s_.settings.fastDelay = was_; }
  PauseInUse(const PauseInUse&) = delete;
  PauseInUse& operator=(const PauseInUse&) = delete;

 private:
  RadioSession& s_;
  float was_;
};

// The VFO key, the pause, the display key, the pause, the status: the second key comes the
// pause after the first, as the keys of a transfer do, and the dump shows whether each was
// taken. Empty when both were; else which was lost.
std::string pressBothAndRead(RadioSession& s) {
  const Vfo vfo = otherVfo(s.status.vfo);
  const ClockDisplay display = s.status.display;
  sendKey(s.link, kVfoKey);
  sendKey(s.link, kDisplayKey);
  (void)readRadioStatus(s);
  if (s.status.vfo != vfo) return "the VFO key was lost";
  if (s.status.display == display) return "the display key was lost";
  return {};
}

// Back to the VFO and the display of the start at the fast delay in use, each key read back;
// true when the dump shows both.
bool putBack(RadioSession& s, Vfo vfo, ClockDisplay display) {
  pauseAfterKey(s.link);  // the radio may still be busy with the last key tried
  for (int attempt = 0; attempt < 8; ++attempt) {
    try {
      (void)readRadioStatus(s);
      if (s.status.vfo == vfo && s.status.display == display) return true;
      sendKey(s.link, s.status.vfo != vfo ? kVfoKey : kDisplayKey);
    } catch (const Fault& f) {
      if (f.code() != errc::kDeviceTimeout) throw;
    }
  }
  return false;
}

}  // namespace

std::vector<double> pausesToTry(double fastDelay) {
  std::vector<double> pauses = {fastDelay};
  for (double step : kSteps)
    if (step < fastDelay - 1e-9) pauses.push_back(step);
  return pauses;
}

double advisedDelay(double shortest) { return std::ceil(shortest * 1.5 * 100 - 1e-6) / 100; }

WorkTimes workTimes(double fastDelay) {
  // A usual record: "14W230", its mode and filter keys, "<" and the channel's two digits, then
  // "@" and a tag of seven letters.
  constexpr int kRecordKeys = 6 + 2 + 3 + 8;
  return {saveSecondsLeft(62, 0, 0, fastDelay),
          loadSecondsLeft(std::vector<int>(62, kRecordKeys), fastDelay),
          8 * fastDelay + kStatusExchangeSeconds};
}

namespace {

// Tries one pause until 20 dumps in a row show its keys taken, or one does not.
PauseTried tryPause(RadioSession& s, double pause, const PaceWatch& watch, bool& stopped) {
  PauseTried t;
  t.pause = pause;
  const PauseInUse atPause(s, pause);
  while (t.dumpsShown < kDumpsToPass) {
    if (watch.stopAsked && watch.stopAsked()) {
      stopped = true;
      break;
    }
    try {
      t.why = pressBothAndRead(s);
    } catch (const Fault& f) {
      if (f.code() != errc::kDeviceTimeout) throw;
      t.why = "a status request got no answer";
      t.silent = true;
    }
    if (!t.why.empty()) break;
    ++t.dumpsShown;
    if (watch.progress) watch.progress(t);
  }
  t.passed = t.dumpsShown == kDumpsToPass;
  return t;
}

// Downwards from the fast delay in use while pauses pass; upwards from it when it fails, until
// one passes (or the longest, 2 s, fails too). A radio that falls silent ends the search.
void search(RadioSession& s, const PaceWatch& watch, PaceResult& result) {
  // One pause tried and kept: whether it passed, or nothing when the search ends with it.
  const auto attempt = [&](double pause) -> std::optional<bool> {
    const PauseTried t = tryPause(s, pause, watch, result.stopped);
    if (result.stopped) return std::nullopt;
    result.tried.push_back(t);
    if (watch.progress) watch.progress(t);
    if (t.silent) {
      result.silent = true;
      return std::nullopt;
    }
    if (t.passed) result.shortest = pause;
    return t.passed;
  };
  const double inUse = s.settings.fastDelay;
  for (const double pause : pausesToTry(inUse)) {
    const auto passed = attempt(pause);
    if (!passed) return;
    if (!*passed) break;  // a shorter pause only loses more
  }
  if (result.shortest) return;
  for (const double pause : longerPauses(inUse)) {
    const auto passed = attempt(pause);
    if (!passed || *passed) return;
  }
}

}  // namespace

std::vector<double> longerPauses(double fastDelay) {
  std::vector<double> pauses;
  for (double step : kLongerSteps)
    if (step > fastDelay + 1e-9) pauses.push_back(step);
  return pauses;
}

PaceResult findShortestPause(RadioSession& s, const PaceWatch& watch) {
  PaceResult result;
  (void)readRadioStatus(s);
  const Vfo vfo = s.status.vfo;
  const ClockDisplay display = s.status.display;
  try {
    search(s, watch, result);
  } catch (const ProgramEnd&) {
    // A stop signal puts the radio back as Esc does, then ends the program.
    const StopDeferred puttingBack{StopDeferred::AfterStop{}};
    try {
      putBack(s, vfo, display);
    } catch (const Fault&) {  // NOLINT(bugprone-empty-catch): the stop is what is said
    }
    throw;
  }
  result.leftAsItWas = putBack(s, vfo, display);
  return result;
}

}  // namespace paragon::calibrate
