// A small program for the terminal backend's test: draws the probe screen, then writes every
// byte of the DOS key stream it reads to the file named on its command line, one per line.
// "v" shows the cursor at row 20, column 30; "q" ends it.
#include <clocale>
#include <cstdio>

#include "e2e/probe_screen.h"
#include "platform/real_platform.h"
#include "platform/terminal_guard.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::setlocale(LC_ALL, "");
  paragon::installTerminalGuard();
  std::FILE* log = std::fopen(argv[1], "w");
  if (!log) return 2;
  try {
    paragon::RealPlatform p;
    paragon::e2e::drawProbeScreen(p.screen);
    for (;;) {
      const auto b = p.terminal.read();
      std::fprintf(log, "%d\n", b);
      std::fflush(log);
      if (b == 'v') {
        p.screen.moveCursor(20, 30);
        p.screen.showCursor(true);
      }
      if (b == 'q') break;
    }
  } catch (const paragon::ProgramEnd&) {
    std::fclose(log);
    return 3;
  }
  std::fclose(log);
  return 0;
}
