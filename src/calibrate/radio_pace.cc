#include "calibrate/radio_pace.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/fault.h"
#include "radio/radio_link.h"
#include "radio/transfer_progress.h"

namespace paragon::calibrate {
namespace {

// The steps below a fast delay, in seconds: finer where radios differ.
constexpr std::array<double, 10> kSteps = {0.40, 0.30, 0.25, 0.20, 0.15,
                                           0.12, 0.10, 0.08, 0.06, 0.05};

// The VFO key: the other VFO comes into use, and the dump shows which.
constexpr char kVfoKey = 'F';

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

// The key, the pause, the status: the next key follows the dump at once, so that one key
// comes the pause after the one before it, as in a transfer.
void pressAndRead(RadioSession& s) {
  sendKey(s.link, kVfoKey);
  (void)readRadioStatus(s);
}

// Back to the VFO of the start at the fast delay in use; true when the dump shows it.
bool putBack(RadioSession& s, Vfo original) {
  pauseAfterKey(s.link);  // the radio may still be busy with the last key tried
  for (int attempt = 0; attempt < 3; ++attempt) {
    try {
      (void)readRadioStatus(s);
      if (s.status.vfo == original) return true;
      pressAndRead(s);
      if (s.status.vfo == original) return true;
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

PaceResult findShortestPause(RadioSession& s, const PaceWatch& watch) {
  PaceResult result;
  const double inUse = s.settings.fastDelay;
  (void)readRadioStatus(s);
  const Vfo original = s.status.vfo;
  for (const double pause : pausesToTry(inUse)) {
    PauseTried t;
    t.pause = pause;
    {
      const PauseInUse using_(s, pause);
      while (t.dumpsShown < kDumpsToPass) {
        if (watch.stopAsked && watch.stopAsked()) {
          result.stopped = true;
          break;
        }
        const Vfo expected = s.status.vfo == Vfo::A ? Vfo::B : Vfo::A;
        try {
          pressAndRead(s);
        } catch (const Fault& f) {
          if (f.code() != errc::kDeviceTimeout) throw;
          t.why = "a status request got no answer";
          break;
        }
        if (s.status.vfo != expected) {
          t.why = "a key was lost";
          break;
        }
        ++t.dumpsShown;
        if (watch.progress) watch.progress(t);
      }
    }
    if (result.stopped) break;
    t.passed = t.dumpsShown == kDumpsToPass;
    result.tried.push_back(t);
    if (watch.progress) watch.progress(t);
    if (!t.passed) break;  // a shorter pause only loses more
    result.shortest = pause;
  }
  result.leftAsItWas = putBack(s, original);
  return result;
}

}  // namespace paragon::calibrate
