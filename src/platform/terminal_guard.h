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

// Throws ProgramEnd when a stop signal has arrived. Every wait calls it when it wakes.
void checkForStop();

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
