/*
 * Takes standard input out of line mode and echo while an object lives, and reads it byte by byte
 * under a poll timeout. Input that is not a terminal keeps its settings and is still read.
 */
#include "platform/raw_keys.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace paragon {

RawKeys::RawKeys() {
  if (!::isatty(STDIN_FILENO) || ::tcgetattr(STDIN_FILENO, &saved_) != 0) return;
  termios t = saved_;
  t.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  raw_ = ::tcsetattr(STDIN_FILENO, TCSANOW, &t) == 0;
}

RawKeys::~RawKeys() {
  if (raw_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
}

std::optional<char> RawKeys::key(double seconds) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  // 0.25 becomes 250 ms; a negative value becomes -1, poll's wait without limit.
  const int timeout = seconds < 0 ? -1 : static_cast<int>(seconds * 1000);
  for (;;) {
    const int ready = ::poll(&p, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

}  // namespace paragon
