// TORVEK: the terminal becomes the PARAGON's front panel, and keys become radio commands.
#include <string>

#include "console/main_loop.h"
#include "console/torvek_form.h"
#include "foundations/command_line.h"
#include "foundations/program_main.h"

int main(int argc, char** argv) {
  using namespace paragon;
  const std::string help =
      std::string(
          "Usage: torvek\n"
          "The PARAGON console: the terminal becomes the radio's front panel, and keys become\n"
          "radio commands. It takes no arguments.\n\n") +
      std::string(kProgramEnvironmentHelp);
  if (const auto status = handleCommandLine(argc, argv, "torvek", help)) return *status;
  return runOnTerminal("TORVEK", torvekForm(), [](RealPlatform& p, Ui& ui) {
    console::Console c{ui, ".", p.openSerial, p.serialPath, p.openPrinter};
    return console::runConsole(c);
  });
}
