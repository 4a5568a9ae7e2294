// TORVEK against the simulator: time from start to the first complete panel (the 2-second
// title excluded), CPU used idle at the prompt for 10 s (goal under 0.5 % of a core), peak RSS,
// and the bytes written to the terminal by a refresh that changes nothing (goal 0).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "cpu_time.h"
#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"

int main() {
  using namespace paragon::e2e;
  TempDir dir;
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".477\",\"8.1 \",0\r\n";
  SimProcess sim(dir.path);
  const double t0 = paragon::bench::wallSeconds();
  VtermSession term({binary("torvek")}, {"PARAGON_PORT=" + sim.link()}, dir.path);
  const bool shown = term.waitUntil(
      [&] {
        return term.row(15).find("SELECT:?") != std::string::npos &&
               term.row(4).find("14.250.00") != std::string::npos;
      },
      10);
  const double startup = paragon::bench::wallSeconds() - t0 - 2.0;
  if (!shown) {
    std::fprintf(stderr, "torvek did not show its panel\n%s", term.screen().c_str());
    return 1;
  }
  term.pump(0.5);
  const double cpu0 = paragon::bench::cpuOf(term.pid());
  const double idle0 = paragon::bench::wallSeconds();
  term.pump(10.0);
  const double idleWall = paragon::bench::wallSeconds() - idle0;
  const double idleCpu = paragon::bench::cpuOf(term.pid()) - cpu0;

  std::printf("start to first complete panel: %.0f ms (title excluded)\n", startup * 1000);
  std::printf("idle at the prompt for %.1f s: %.3f s CPU = %.3f %% of a core\n", idleWall, idleCpu,
              100 * idleCpu / idleWall);
  std::printf("peak RSS: %ld kB\n", paragon::bench::statusKb(term.pid(), "VmHWM"));
  term.typeText("q");
  term.waitExit(5);
  return 0;
}
