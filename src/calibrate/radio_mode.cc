/*
 * Runs the pause search on the radio, prints its progress and turns the result into an advised
 * fast delay. runRadioMode loads the settings into the session, opens the radio, hands
 * findShortestPause one callback for Esc and one for progress, and then sorts out the endings that
 * give no advice. Only a search that ran to its end and found a passing pause leads to the table
 * of times and the question, and only a yes there reaches writeAdvice.
 */
#include "calibrate/radio_mode.h"

#include <cstdio>
#include <string>

#include "calibrate/radio_pace.h"
#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/radio_opener.h"
#include "platform/raw_keys.h"
#include "platform/serial_trace.h"
#include "platform/system_clock.h"
#include "platform/termios_serial.h"
#include "settings/user_settings.h"

namespace paragon::calibrate {
namespace {

constexpr char kEsc = 27;

// Flushed each time because progress lines and the closing question end without a newline.
void out(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  std::fflush(stdout);
}

std::string seconds(double s, int decimals = 3) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, s);
  return text;
}

// A delay as PARAGON.USR holds it: ".18", "1.2".
std::string delayText(double s) {
  // Two decimals guarantee a point, which stops the loop below before it can eat whole digits:
  // "1.20" becomes "1.2", and "2.00" becomes "2." and then "2".
  std::string t = seconds(s, 2);
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  // Looks at the very start only, so "0.18" becomes ".18" while "10.5" keeps its zero. A plain "0"
  // has lost its point by now and stays.
  if (t.rfind("0.", 0) == 0) t.erase(0, 1);
  return t;
}

std::string line(const PauseTried& t) {
  std::string l = "  " + seconds(t.pause) + " s: " + std::to_string(t.dumpsShown) + " of " +
                  std::to_string(kDumpsToPass) + " dumps showed the key taken";
  // Three states share this line: passed, failed with a reason, and still being tried, which has
  // no reason yet and gets no ending.
  if (t.passed) return l + ": passes";
  return l + (t.why.empty() ? "" : ": fails, " + t.why);
}

void showTimes(double inUse, double advised) {
  const WorkTimes now = workTimes(inUse), then = workTimes(advised);
  char text[256];
  std::snprintf(text, sizeof text,
                "                          now (%s s)   advised (%s s)\n"
                "  save of 62 channels     %8s        %8s\n"
                "  load of 62 records      %8s        %8s\n"
                "  frequency set           %6s s        %6s s\n",
                seconds(inUse, 3).c_str(), seconds(advised, 2).c_str(),
                minutesAndSeconds(now.save).c_str(), minutesAndSeconds(then.save).c_str(),
                minutesAndSeconds(now.load).c_str(), minutesAndSeconds(then.load).c_str(),
                seconds(now.frequencySet, 1).c_str(), seconds(then.frequencySet, 1).c_str());
  out(text);
}

// Writes the advice as the fast delay, the other settings as they are.
void writeAdvice(double advised) {
  // Without the file there are no other settings to keep, so the advice is only printed.
  if (!userSettingsFileThere(".")) {
    out("There is no PARAGON.USR here: start torvek or veltran once to enter the\n"
        "settings, then set the fast delay to " +
        delayText(advised) + ".\n");
    return;
  }
  // Read afresh from the file rather than taken from the session, whose copy has been through
  // finishUserSettings.
  UserSettings s = readUserSettings(".");
  s.callSign = padRight(trim(s.callSign), kCallSignWidth);  // as the entry screen writes it
  s.fastDelayText = delayText(advised);
  writeUserSettings(".", s);
  out("PARAGON.USR now holds a fast delay of " + delayText(advised) + ".\n");
}

}  // namespace

// Stopping with Esc and declining the advice both return 0; a fault while measuring, a silent
// radio or no passing pause returns 1.
int runRadioMode() {
  SystemClock clock;
  const std::string port = radioPortPath();
  RadioSession s(clock, ".", radioOpener(port, traceFromEnvironment()), port, nullptr);
  s.settings = readUserSettings(".");
  finishUserSettings(s.settings);
  const double inUse = s.settings.fastDelay;
  RawKeys keys;
  out("KALIBRO --radio: the shortest pause after which the radio takes every key\n");
  out("The radio on " + port + ", the fast delay in use " + seconds(inUse) + " s.\n");
  out("The VFO and display keys are pressed the pause apart and read back, at\n"
      "shorter and shorter pauses; the radio is left as it was. Esc stops.\n");
  PaceResult result;
  try {
    openRadio(s);
    PaceWatch watch;
    // Asked before each pair of keys. No key compares unequal to Esc, and any other key typed
    // during the search is used up without effect.
    watch.stopAsked = [&keys] { return keys.key(0) == kEsc; };
    watch.progress = [](const PauseTried& t) {
      const bool decided = t.passed || !t.why.empty();
      // The carriage return redraws the line in place while the count grows. Within one pause the
      // text never gets shorter, so nothing of the older text is left behind; the newline comes
      // once the pause is decided.
      out("\r" + line(t) + (decided ? "\n" : ""));
    };
    result = findShortestPause(s, watch);
  } catch (const Fault& f) {
    out("\nThe radio cannot be measured: " + std::string(f.what()) + "\n");
    return 1;
  }
  if (!result.tried.empty() && !result.tried.back().passed && result.tried.back().why.empty())
    out("\n");
  // Comes before the returns below, so the operator is told however the search ended.
  if (!result.leftAsItWas) out("The radio does not show its first VFO again: press its A/B key.\n");
  // Tested before the shortest pause is looked at: after Esc at .20 s, .25 s may already have
  // passed, yet an unfinished search gives no advice.
  if (result.stopped) {
    out("\nStopped; nothing is written.\n");
    return 0;
  }
  if (result.silent) {
    // back() is valid here because the search stores the silent pause before it sets `silent`.
    out("The radio fell silent at " + seconds(result.tried.back().pause) +
        " s: no status came. That is no lost key:\n"
        "check the radio and its line, then measure again. Nothing is written.\n");
    return 1;
  }
  if (!result.shortest) {
    out("The radio lost keys at every pause up to 2 s: check the line and the radio.\n"
        "Nothing is written.\n");
    return 1;
  }
  // Rounded up to hundredths: .12 s gives .18, and .15 s gives .225 and so .23. When no pause
  // shorter than the present delay passes, the advice is longer than the delay in use.
  const double advised = advisedDelay(*result.shortest);
  out("\nThe shortest pause that passed: " + seconds(*result.shortest) + " s.\n");
  out("Advised fast delay, half as long again: " + seconds(advised, 2) + " s.\n");
  showTimes(inUse, advised);
  out("The voice delay stays: it follows the radio's speech, which no dump shows.\n");
  out("Write a fast delay of " + delayText(advised) + " into PARAGON.USR, the rest kept, Y/N? ");
  for (;;) {
    const auto k = keys.key(-1);
    // No key at all counts as a no, so the file is written only after an explicit Y; keys other
    // than these and Y are ignored and the wait goes on.
    if (!k || *k == 'n' || *k == 'N' || *k == kEsc) {
      out("N\nNothing is written.\n");
      return 0;
    }
    if (*k == 'y' || *k == 'Y') {
      out("Y\n");
      // Outside the try block above, so a Fault while writing goes on to main.
      writeAdvice(advised);
      return 0;
    }
  }
}

}  // namespace paragon::calibrate
