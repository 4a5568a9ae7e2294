// TORVEK: the terminal becomes the PARAGON's front panel, and keys become radio commands.
#include <clocale>
#include <cstdio>

#include "console/error_recovery.h"
#include "console/main_loop.h"
#include "foundations/command_line.h"
#include "foundations/program_exit.h"
#include "platform/real_platform.h"
#include "platform/terminal_guard.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: torvek\n"
    "The PARAGON console: the terminal becomes the radio's front panel, and keys become radio\n"
    "commands. It takes no arguments.\n"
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
  if (const auto status = handleCommandLine(argc, argv, "torvek", kHelp)) return *status;
  std::setlocale(LC_ALL, "");
  installTerminalGuard();
  int status = 0;
  std::string report;
  try {
    RealPlatform p;
    Ui ui{p.screen, p.terminal, p.terminal, p.clock, p.speaker, torvekForm()};
    console::Console c{ui, ".", p.openSerial, p.serialPath, p.openPrinter};
    try {
      status = console::runConsole(c);
    } catch (const console::FatalError& e) {
      report = "FATAL ERROR OM ! ! ! " + std::to_string(e.code()) + "\nTORVEK: " + e.what() + "\n";
      status = 1;
    } catch (const ProgramExit& e) {
      status = e.status;
    }
  } catch (const SessionEnded& e) {
    status = e.signal() ? 128 + e.signal() : 1;
    if (!e.signal()) report = std::string("TORVEK: ") + e.what() + "\n";
  } catch (const std::exception& e) {
    restoreTerminal();
    report = std::string("TORVEK: ") + e.what() + "\n";
    status = 1;
  }
  if (!report.empty()) std::fputs(report.c_str(), stderr);
  return status;
}
