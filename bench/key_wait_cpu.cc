// The CPU time 10 seconds of waiting for a key use in the real terminal backend (the goal:
// well under 1 % of a core). The waiting program runs on a pseudo-terminal of its own.
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>

#include "cpu_time.h"
#include "platform/real_platform.h"
#include "platform/terminal_guard.h"

int main() {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    paragon::installTerminalGuard();
    try {
      paragon::RealPlatform p;
      p.terminal.read();
    } catch (const paragon::ProgramEnd&) {
    }
    _exit(0);
  }
  // Drain what the child draws while it waits.
  const double start = paragon::bench::wallSeconds();
  char buf[4096];
  while (paragon::bench::wallSeconds() - start < 10.0) {
    timeval tv{0, 100000};
    fd_set fds;
    FD_ZERO(&fds);
    FD_SET(master, &fds);
    if (select(master + 1, &fds, nullptr, nullptr, &tv) > 0 && read(master, buf, sizeof buf) <= 0)
      break;
  }
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double wall = paragon::bench::wallSeconds() - start;
  const double cpu = paragon::bench::cpuSeconds(usage);
  std::printf("key wait (10 s): %.4f s CPU = %.3f %% of a core (start-up included)\n", cpu,
              100 * cpu / wall);
  return 0;
}
