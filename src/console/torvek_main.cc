// TORVEK: the terminal becomes the PARAGON's front panel, and keys become radio commands.
#include <clocale>
#include <cstdio>

#include "console/error_recovery.h"
#include "console/main_loop.h"
#include "foundations/program_exit.h"
#include "platform/real_platform.h"
#include "platform/terminal_guard.h"

int main(int argc, char**) {
  using namespace paragon;
  if (argc > 1) {
    std::fputs("TORVEK takes no arguments. The radio's port is named by PARAGON_PORT\n"
               "(default /dev/ttyS0); the settings are PARAGON.USR in this folder.\n",
               stderr);
    return 2;
  }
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
