#pragma once
// Raised where the operator ends a program from inside a dialog (eXit on the entry screen);
// the program's main catches it, restores the terminal and exits with the status.
#include <string>

namespace paragon {

struct ProgramExit {
  int status = 0;
  std::string report;  // why, for stderr once the terminal is restored
};

}  // namespace paragon
