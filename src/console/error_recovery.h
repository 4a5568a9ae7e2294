#pragma once
// The console's one error handler: device errors resume at the prompt, the device I/O error
// starts the console over, everything else stops it.
#include <string>

#include "console/console.h"
#include "platform/fault.h"
#include "platform/program_end.h"

namespace paragon::console {

enum class Recovery { Resume, Restart };

// Handles a fault raised anywhere below the main loop; returns where to go on, or ends the
// program (ProgramEnd with the error's code) after showing the fatal line.
Recovery handleError(Console& c, int code, const std::string& report);

// The exit sequence: every file closed, normal colours, the screen cleared.
void endConsole(Console& c);
// Ends the console at the operator's word after a failure: files closed, screen cleared, and
// the reason for stderr.
[[noreturn]] void leaveConsole(Console& c, const std::string& why);

}  // namespace paragon::console
