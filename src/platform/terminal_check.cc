#include "platform/terminal_check.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/environment.h"

namespace paragon {

std::string terminalUnfitReason() {
  const char* name = environmentValue("TERM");
  const std::string shown = std::string("TERM=") + (name && *name ? name : "(not set)");
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != OK)
    return shown +
           " is a terminal type this system does not know; set TERM to your terminal's "
           "(xterm-256color, screen, linux)";
  // The console draws every field where it stands: without cursor addressing it cannot.
  const char* cup = tigetstr(const_cast<char*>("cup"));
  // tigetstr's answer for a capability that is no string is (char*)-1.
  const bool canPlace =
      cup != nullptr && cup != reinterpret_cast<char*>(-1);  // NOLINT(performance-no-int-to-ptr)
  del_curterm(cur_term);
  if (!canPlace)
    return shown +
           " cannot place the cursor; run the program in a terminal that can (xterm, "
           "tmux, the Linux console)";
  return {};
}

}  // namespace paragon
