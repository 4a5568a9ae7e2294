#include "platform/terminal_guard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/wakeup.h"

namespace paragon {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t resized = 0;
// How many StopDeferred live; the program's thread alone makes them.
int commandsTyping = 0;
termios savedTermios{};
bool haveSaved = false;
// The screen was taken in this run: only then is there a screen mode to leave. A terminal
// refused before (TERM=dumb) gets no escape sequences it cannot show.
volatile std::sig_atomic_t screenTaken = 0;

// Leaves the alternate screen, resets colours, shows the cursor, ends keypad mode.
constexpr char kResetSequence[] = "\x1b[0m\x1b[?25h\x1b[?1l\x1b>\x1b[?1049l\r\n";

void restoreRaw() {
  if (haveSaved) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTermios);
  if (!screenTaken) return;
  [[maybe_unused]] auto n = write(STDOUT_FILENO, kResetSequence, sizeof kResetSequence - 1);
}

// Raising a Wakeup is one write(), which a signal handler may do; the handler reaches it only
// once it is made.
std::atomic<const Wakeup*> stopWake{nullptr};

extern "C" void onStopSignal(int sig) {
  stopSignal = sig;
  if (const Wakeup* wake = stopWake.load()) wake->signal();
}
extern "C" void onResize(int) { resized = 1; }

extern "C" void onCrashSignal(int sig) {
  restoreRaw();
  std::signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

const Wakeup& stopWakeup() {
  static const Wakeup wake;
  stopWake = &wake;
  return wake;
}

void installTerminalGuard() {
  stopWakeup();  // made before the first handler can want it
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &savedTermios) == 0) haveSaved = true;
  struct sigaction stop {};
  stop.sa_handler = onStopSignal;
  sigemptyset(&stop.sa_mask);
  // Every signal whose default would end the program ends it here, cleanly, from its next
  // wait: the terminal is restored and the files are closed whole.
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF,
                  SIGXCPU, SIGIO, SIGPWR})
    sigaction(sig, &stop, nullptr);
  struct sigaction crash {};
  crash.sa_handler = onCrashSignal;
  sigemptyset(&crash.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP})
    sigaction(sig, &crash, nullptr);
  struct sigaction winch {};
  winch.sa_handler = onResize;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, nullptr);
  signal(SIGPIPE, SIG_IGN);  // a printer command that dies is reported by its write
  signal(SIGXFSZ, SIG_IGN);  // a file-size limit is reported by the write: the disk-full error
  signal(SIGTSTP, SIG_IGN);  // Ctrl-Z is a console key, never a suspend
}

void checkForStopNow() {
  if (const int sig = stopSignal) throw ProgramEnd{128 + sig, {}, sig};
}

void checkForStop() {
  if (commandsTyping == 0) checkForStopNow();
}

StopDeferred::StopDeferred() {
  checkForStop();
  ++commandsTyping;
}

StopDeferred::StopDeferred(AfterStop) { ++commandsTyping; }

StopDeferred::~StopDeferred() { --commandsTyping; }

bool takeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

void restoreTerminal() { restoreRaw(); }

void noteScreenTaken() { screenTaken = 1; }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

}  // namespace paragon
