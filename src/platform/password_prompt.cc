#include "platform/password_prompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace paragon {
namespace {

// Echo off while it lives, on stdin's terminal.
class NoEcho {
 public:
  NoEcho() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
    termios quiet = saved_;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
  }
  ~NoEcho() {
    if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
  }
  NoEcho(const NoEcho&) = delete;
  NoEcho& operator=(const NoEcho&) = delete;

 private:
  termios saved_{};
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
