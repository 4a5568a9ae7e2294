#pragma once
// TORVEK's start-up, main loop and exit.
#include "console/console.h"

namespace paragon::console {

// Runs the console until the operator confirms the exit; returns the exit status. Throws
// ProgramEnd when an error stops the program or the operator leaves the entry screen.
int runConsole(Console& c);

void showTitle(Console& c);

}  // namespace paragon::console
