// The bytes the terminal backend writes for a refresh that changes nothing (goal 0): the
// screen probe draws its screen, then every key it reads makes it refresh an unchanged screen.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Reads what arrives for `ms` milliseconds; returns the byte count.
long drain(int fd, int ms) {
  long total = 0;
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, ms) <= 0) return total;
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return total;
    total += n;
  }
}

}  // namespace

int main() {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    const std::string probe = std::string(PARAGON_BIN_DIR) + "/screen_probe";
    execl(probe.c_str(), probe.c_str(), "/dev/null", static_cast<char*>(nullptr));
    _exit(127);
  }
  const long first = drain(master, 1000);
  long quiet = 0;
  constexpr int kRefreshes = 20;
  for (int i = 0; i < kRefreshes; ++i) {
    if (write(master, "x", 1) != 1) break;
    quiet += drain(master, 100);
  }
  kill(child, SIGTERM);
  drain(master, 200);
  waitpid(child, nullptr, 0);
  std::printf("first full draw: %ld bytes; %d refreshes with nothing changed: %ld bytes\n", first,
              kRefreshes, quiet);
  return 0;
}
