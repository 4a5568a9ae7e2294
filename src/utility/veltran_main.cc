// VELTRAN: PARAGON memory files, and moving them to and from the radio, from one menu.
#include <cstdio>
#include <string>

#include "foundations/command_line.h"
#include "platform/program_end.h"
#include "radio/radio_snapshot.h"
#include "screen/program_main.h"
#include "utility/utility.h"
#include "utility/veltran_form.h"

// Settles everything that can end the program early, first the command line and then the
// environment, before the terminal is taken over.
int main(int argc, char** argv) {
  using namespace paragon;
  const std::string help =
      std::string(
          "Usage: veltran [--setup] [--no-snapshot]\n"
          "The PARAGON memory-file utility: open, add, edit, list and print PMF files, read the\n"
          "radio's memories into a file, load a file into the radio, erase the radio's memories.\n"
          "The serial port is opened only when you press C.\n"
          "  --setup  the settings' entry screen first, with the values in use as its "
          "defaults\n"
          "  --no-snapshot  no snapshot of the radio's channels before a load, an update or\n"
          "           an erase\n\n") +
      std::string(kProgramEnvironmentHelp);
  bool setup = false;
  bool noSnapshot = false;
  // A returned status means the program ends here with it; without one, the two flags hold what
  // was asked for.
  if (const auto status = handleCommandLine(argc, argv, "veltran", help,
                                            {{"--setup", &setup}, {"--no-snapshot", &noSnapshot}}))
    return *status;
  int snapshotDays = 0;
  // Read before runOnTerminal, so a refused value is reported as a plain line on stderr and ends
  // with the status the exception carries.
  try {
    snapshotDays = snapshotDaysFromEnvironment(noSnapshot);
  } catch (const ProgramEnd& e) {
    std::fprintf(stderr, "VELTRAN: %s\n", e.reason.c_str());
    return e.status;
  }
  // A fault that reaches this far came from reading the settings, before the menu existed.
  return runOnTerminal("VELTRAN", veltranForm(), [setup, snapshotDays](RealPlatform& p, Ui& ui) {
    // Files are kept in the current folder. The port and the printer are handed over as openers,
    // so nothing is opened by building this.
    utility::Utility u{ui, ".", p.openSerial, p.serialPath, p.openPrinter};
    u.setupRequested = setup;
    u.snapshotDays = snapshotDays;
    return utility::runUtility(u);
  });
}
