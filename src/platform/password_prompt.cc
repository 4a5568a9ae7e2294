#include "platform/password_prompt.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <iterator>

namespace paragon {
namespace {

// The terminal's settings while echo is off, for a stop signal to put back.
termios savedTerminal{};
volatile sig_atomic_t echoOff = 0;

// A stop signal at the prompt: the terminal's echo back, then the signal's own end.
extern "C" void restoreAndEnd(int sig) {
  if (echoOff) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
  signal(sig, SIG_DFL);
  raise(sig);
}

// Echo off while it lives, on stdin's terminal; put back on every way out, a stop signal's
// (Ctrl-C at the prompt) included.
class NoEcho {
 public:
  NoEcho() {
    if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return;
    struct sigaction restore {};
    restore.sa_handler = restoreAndEnd;
    sigemptyset(&restore.sa_mask);
    for (const int sig : kStops) sigaction(sig, &restore, &previous_[index(sig)]);
    installed_ = true;
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    echoOff = 1;
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~NoEcho() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoOff = 0;
    if (installed_)
      for (const int sig : kStops) sigaction(sig, &previous_[index(sig)], nullptr);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  static constexpr int kStops[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static std::size_t index(int sig) {
    for (std::size_t i = 0; i < std::size(kStops); ++i)
      if (kStops[i] == sig) return i;
    return 0;
  }
  struct sigaction previous_[std::size(kStops)]{};
  bool installed_ = false;
  bool active_ = false;
};

std::optional<std::string> oneLine(const std::string& prompt, bool terminal) {
  std::string line;
  if (terminal) {
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    const NoEcho quiet;
    if (!std::getline(std::cin, line)) return std::nullopt;
    std::fprintf(stderr, "\n");
  } else if (!std::getline(std::cin, line)) {
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

std::optional<std::string> readPassword(const std::string& prompt, std::string& why) {
  const bool terminal = isatty(STDIN_FILENO) == 1;
  auto first = oneLine(prompt, terminal);
  if (!first) {
    why = "no password was given (standard input ended)";
    return std::nullopt;
  }
  if (first->empty()) {
    why = "the password is empty";
    return std::nullopt;
  }
  if (terminal) {
    const auto again = oneLine("The same password again: ", true);
    if (!again || *again != *first) {
      why = "the two passwords differ";
      return std::nullopt;
    }
  }
  return first;
}

}  // namespace paragon
