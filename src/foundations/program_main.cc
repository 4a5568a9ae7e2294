/*
 * Runs a program's body on the real terminal and turns its return, or an exception caught here,
 * into an exit status. Any report goes to stderr only after the platform object is destroyed.
 */
#include "foundations/program_main.h"

#include <clocale>
#include <cstdio>

#include "foundations/program_exit.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"

namespace paragon {

int runOnTerminal(std::string_view name, const ProgramForm& form,
                  const std::function<ProgramEnd(RealPlatform&, Ui&)>& body) {
  std::setlocale(LC_ALL, "");
  installTerminalGuard();
  const std::string prefix = std::string(name) + ": ";
  ProgramEnd end;
  try {
    RealPlatform p;
    Ui ui{p.screen, p.terminal, p.terminal, p.clock, p.speaker, form};
    try {
      end = body(p, ui);
    } catch (const ProgramExit& e) {
      // ProgramExit does not derive from std::exception, so the outer handlers would miss it.
      end = {e.status, e.report};
    }
  } catch (const SessionEnded& e) {
    // Signal 15 gives 143, the shell's convention, without a report.
    end.status = e.signal() ? 128 + e.signal() : 1;
    if (!e.signal()) end.report = prefix + e.what() + "\n";
  } catch (const std::exception& e) {
    restoreTerminal();
    end = {1, prefix + e.what() + "\n"};
  }
  if (!end.report.empty()) std::fputs(end.report.c_str(), stderr);
  return end.status;
}

}  // namespace paragon
