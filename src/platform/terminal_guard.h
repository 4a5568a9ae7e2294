#pragma once
// Keeps the operator's terminal usable on every way out: a normal end, a fatal error, a
// signal sent from outside (SIGTERM, SIGHUP, SIGINT) and a crash.
#include "platform/program_end.h"

namespace paragon {

// Saves the terminal's settings and installs the signal handlers. Call once, before the
// screen is taken over.
void installTerminalGuard();

class Wakeup;

// The process's one stop wakeup: every stop signal raises it, and every wait that may last
// (the terminal's key wait, the server's sleep, the retry of a silent radio) watches it beside
// what it waits for, so that a stop arriving between a check and a wait is never missed. It is
// made by installTerminalGuard and never lowered.
const Wakeup& stopWakeup();

// Throws ProgramEnd when a stop signal has arrived, unless a radio command is being typed
// (StopDeferred). Every wait calls it when it wakes.
void checkForStop();
// The same whatever is being typed: for a wait for the operator, which no command spans.
void checkForStopNow();

// While one lives, a stop signal waits: the keys of the command being typed to the radio (an
// entry, a channel selection, a record of a load) are finished first, so that no half-typed
// entry is left in the radio. Made at the start of a command, it takes a stop that came before.
class StopDeferred {
 public:
  StopDeferred();
  // For the keys that put the radio back after a stop has ended what it was doing: the stop
  // waits for them too, and is raised again afterwards by whoever rethrows it.
  struct AfterStop {};
  explicit StopDeferred(AfterStop);
  ~StopDeferred();
  StopDeferred(const StopDeferred&) = delete;
  StopDeferred& operator=(const StopDeferred&) = delete;
};

// True once after the terminal's window size changed (SIGWINCH).
bool takeResize();

// True when the program's standard output is a terminal rather than a file or a pipe.
bool standardOutputIsTerminal();

// Called once the screen is taken over, so that the restoring knows there is a screen mode to
// leave.
void noteScreenTaken();

// Puts the terminal back as it was saved (termios, normal screen, visible cursor).
void restoreTerminal();

}  // namespace paragon
