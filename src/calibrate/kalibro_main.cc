// KALIBRO: how long a counting loop and the pause take here, to choose the two delay settings.
#include <cstdio>

#include "calibrate/calibration.h"
#include "foundations/command_line.h"
#include "platform/system_clock.h"
#include "platform/terminal_guard.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: kalibro\n"
    "Prints how long an empty counting loop and the pause routine take on this computer, for\n"
    "the default fast and voice delays of PARAGON.USR and one longer choice each, so that you\n"
    "can choose the two delay settings of torvek and veltran. It takes no arguments, reads\n"
    "nothing, and takes about 25 seconds.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace paragon;
  if (const auto status = handleCommandLine(argc, argv, "kalibro", kHelp)) return *status;
  // The figures stay in the terminal afterwards: plain lines, the screen cleared first only
  // when it is a terminal.
  if (standardOutputIsTerminal()) std::fputs("\x1b[H\x1b[2J", stdout);
  SystemClock clock;
  calibrate::runCalibration(clock, [](std::string_view text, bool ended) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (ended) std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  return 0;
}
