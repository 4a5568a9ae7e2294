#pragma once
// The console's one error handler: device errors resume at the prompt, the device I/O error
// starts the console over, everything else stops it.
#include <stdexcept>
#include <string>

#include "console/console.h"
#include "platform/fault.h"

namespace paragon::console {

enum class Recovery { Resume, Restart };

// The program stops: carries the code and the standard report for after the screen is gone.
class FatalError : public std::runtime_error {
 public:
  FatalError(int code, const std::string& report) : std::runtime_error(report), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// Handles a fault raised anywhere below the main loop; returns where to go on, or throws
// FatalError after showing the fatal line.
Recovery handleError(Console& c, int code, const std::string& report);

// The exit sequence: every file closed, normal colours, the screen cleared.
void endConsole(Console& c);
// Ends the console at the operator's word after a failure: files closed, screen cleared, and
// the reason for stderr.
[[noreturn]] void leaveConsole(Console& c, const std::string& why);

}  // namespace paragon::console
