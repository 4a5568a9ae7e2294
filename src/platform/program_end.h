#pragma once
// Raised wherever a program must end: the operator leaves it from inside a dialog (eXit on the
// entry screen, Q after a failure), an error stops it, a stop signal arrives or the terminal
// goes away. It is not a std::exception, so no handler of failures takes it for one and none has
// to pass it on; only a program's main catches it, restores the terminal, writes the reason and
// exits with the status.
#include <string>

namespace paragon {

struct ProgramEnd {
  int status = 0;
  std::string reason;  // why, for stderr after the program's name; empty: nothing is written
  int signal = 0;      // the stop signal that ended it, 0 for none
  int code = 0;        // the error number of an error that stopped it (the fatal line), or 0
};

}  // namespace paragon
