// KALIBRO: how long a counting loop and the pause take here, to choose the two delay settings.
#include <cstdio>

#include "calibrate/calibration.h"
#include "calibrate/radio_mode.h"
#include "foundations/command_line.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/system_clock.h"
#include "platform/terminal_guard.h"

namespace {

// The 25 seconds follow from the tables in calibration.cc: the pauses alone make .477 + .9 + 8.1 +
// 13.5 = 22.977 seconds, and the loops come on top. A change there needs a change here.
constexpr std::string_view kHelp =
    "Usage: kalibro [--radio]\n"
    "Prints how long an empty counting loop and the pause routine take on this computer, for\n"
    "the default fast and voice delays of PARAGON.USR and one longer choice each, so that you\n"
    "can choose the two delay settings of torvek and veltran. It reads nothing, and takes\n"
    "about 25 seconds.\n\n"
    "  --radio  measures the radio instead: the shortest pause after which it takes every\n"
    "           key (the VFO and display keys, the pause apart, read back at pauses from\n"
    "           the fast delay of PARAGON.USR downwards, 20 dumps a pause), advises a fast\n"
    "           delay half as long again and writes it into PARAGON.USR when you agree.\n"
    "           It opens the radio as torvek does: PARAGON_PORT (default /dev/ttyS0) and\n"
    "           PARAGON_TRACE. Esc stops it and leaves the radio as it was.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace paragon;
  bool radio = false;
  // A status means the command line has settled the run, and the program ends with it; without
  // one, `radio` tells which measurement was asked for.
  if (const auto status = handleCommandLine(argc, argv, "kalibro", kHelp, {{"--radio", &radio}}))
    return *status;
  if (radio) {
    installTerminalGuard();
    try {
      return calibrate::runRadioMode();
    } catch (const Fault& f) {
      // Faults while opening or measuring the radio are reported inside runRadioMode; those that
      // reach this point come from its other steps, such as reading or writing the settings.
      std::fprintf(stderr, "kalibro: %s\n", f.what());
      return 1;
    } catch (const ProgramEnd& e) {
      // A stop signal during the search arrives here after the radio has been put back. The status
      // is the exception's own, and an empty reason prints nothing.
      if (!e.reason.empty()) std::fprintf(stderr, "kalibro: %s\n", e.reason.c_str());
      return e.status;
    }
  }
  // The figures stay in the terminal afterwards: plain lines, the screen cleared first only
  // when it is a terminal.
  if (standardOutputIsTerminal()) std::fputs("\x1b[H\x1b[2J", stdout);
  SystemClock clock;
  calibrate::runCalibration(clock, [](std::string_view text, bool ended) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (ended) std::fputc('\n', stdout);
    // A label has no line end yet when its measurement begins; without the flush it could stay in
    // the buffer until the figure is ready.
    std::fflush(stdout);
  });
  return 0;
}
