#pragma once
// Keeps the operator's terminal usable on every way out: a normal end, a fatal error, a
// signal sent from outside (SIGTERM, SIGHUP, SIGINT) and a crash.
#include <stdexcept>

namespace paragon {

// Raised from a wait when the session must end: a stop signal arrived or the terminal went
// away. Programs catch it at their top, restore the terminal and exit.
class SessionEnded : public std::runtime_error {
 public:
  explicit SessionEnded(const char* why, int signal = 0)
      : std::runtime_error(why), signal_(signal) {}
  int signal() const { return signal_; }

 private:
  int signal_;
};

// Saves the terminal's settings and installs the signal handlers. Call once, before the
// screen is taken over.
void installTerminalGuard();

// Throws SessionEnded when a stop signal has arrived. Every wait calls it when it wakes.
void checkForStop();

// True once after the terminal's window size changed (SIGWINCH).
bool takeResize();

// True when the program's standard output is a terminal rather than a file or a pipe.
bool standardOutputIsTerminal();

// Puts the terminal back as it was saved (termios, normal screen, visible cursor).
void restoreTerminal();

}  // namespace paragon
