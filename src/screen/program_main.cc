/*
 * Runs a program's body on the real devices and turns a normal return or a caught exception into
 * an exit status, with a fault line and a reason on stderr when there are any.
 */
#include "screen/program_main.h"

#include <clocale>
#include <cstdio>

#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"

namespace paragon {

int runOnTerminal(std::string_view name, const ProgramForm& form,
                  const std::function<int(RealPlatform&, Ui&)>& body) {
  useEnvironmentLocale();
  installTerminalGuard();
  ProgramEnd end;
  try {
    // Both live inside the try, so they are destroyed before anything below prints.
    RealPlatform p;
    Ui ui{p.screen, p.terminal, p.terminal, p.clock, p.speaker, form};
    end.status = body(p, ui);
  } catch (const ProgramEnd& e) {
    end = e;  // the platform, and with it the terminal, is restored by now
  } catch (const std::exception& e) {
    restoreTerminal();
    end = {1, e.what()};
  }
  if (end.code) std::fprintf(stderr, "FATAL ERROR OM ! ! ! %d\n", end.code);
  // A string_view need not end in a zero byte, so its length goes along as the precision.
  if (!end.reason.empty())
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(name.size()), name.data(),
                 end.reason.c_str());
  return end.status;
}

}  // namespace paragon
