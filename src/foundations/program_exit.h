#pragma once
// Raised where the operator ends a program from inside a dialog (eXit on the entry screen);
// the program's main catches it, restores the terminal and exits with the status.
namespace paragon {

struct ProgramExit {
  int status = 0;
};

}  // namespace paragon
