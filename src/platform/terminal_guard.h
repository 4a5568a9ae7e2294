#pragma once
// Keeps the operator's terminal usable on every way out: a normal end, a fatal error, a
// signal sent from outside (SIGTERM, SIGHUP, SIGINT) and a crash.
#include "platform/program_end.h"

namespace paragon {

// Saves the terminal's settings and installs the signal handlers. Call once, before the
// screen is taken over.
void installTerminalGuard();

class Wakeup;

// A stop signal raises `wake` as well, so that a program asleep on it ends at once; nullptr
// ends that before the wakeup goes.
void wakeOnStop(const Wakeup* wake);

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
