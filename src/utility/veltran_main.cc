// VELTRAN: PARAGON memory files, and moving them to and from the radio, from one menu.
#include <clocale>
#include <cstdio>

#include "foundations/command_line.h"
#include "foundations/program_exit.h"
#include "platform/fault.h"
#include "platform/real_platform.h"
#include "platform/terminal_guard.h"
#include "utility/utility.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: veltran\n"
    "The PARAGON memory-file utility: open, add, edit, list and print PMF files, read the\n"
    "radio's memories into a file, load a file into the radio, erase the radio's memories.\n"
    "It takes no arguments; the serial port is opened only when you press C.\n"
    "\n"
    "It reads:\n"
    "  PARAGON_PORT     the radio's serial device (default /dev/ttyS0), 1200 baud 8N1\n"
    "  PARAGON_PRINTER  where printed tables go: a file or device, or |command\n"
    "                   (default |lp -o raw when lp is installed)\n"
    "  NO_COLOR         draw without colours\n"
    "  PARAGON.USR      the settings in the current folder (the first start asks for them)\n"
    "  *.PMF            the memory files in the current folder\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace paragon;
  if (const auto status = handleCommandLine(argc, argv, "veltran", kHelp)) return *status;
  std::setlocale(LC_ALL, "");
  installTerminalGuard();
  int status = 0;
  std::string report;
  try {
    RealPlatform p;
    Ui ui{p.screen, p.terminal, p.terminal, p.clock, p.speaker, veltranForm()};
    utility::Utility u{ui, ".", p.openSerial, p.serialPath, p.openPrinter};
    try {
      status = utility::runUtility(u);
    } catch (const ProgramExit& e) {
      status = e.status;
    }
  } catch (const SessionEnded& e) {
    status = e.signal() ? 128 + e.signal() : 1;
    if (!e.signal()) report = std::string("VELTRAN: ") + e.what() + "\n";
  } catch (const Fault& e) {
    // Only the settings are read before the menu exists; there is no menu to go back to.
    report = "VELTRAN: " + std::string(e.what()) + "\n";
    status = 1;
  } catch (const std::exception& e) {
    restoreTerminal();
    report = std::string("VELTRAN: ") + e.what() + "\n";
    status = 1;
  }
  if (!report.empty()) std::fputs(report.c_str(), stderr);
  return status;
}
