// The CPU time a 10-second pause uses (the goal: well under 1 % of a core).
#include <cstdio>

#include "cpu_time.h"
#include "foundations/pause.h"
#include "platform/system_clock.h"

int main() {
  paragon::SystemClock clock;
  const double cpu0 = paragon::bench::processCpuSeconds();
  const double wall0 = paragon::bench::wallSeconds();
  paragon::waitSeconds(clock, 10.0f);
  const double cpu = paragon::bench::processCpuSeconds() - cpu0;
  const double wall = paragon::bench::wallSeconds() - wall0;
  std::printf("waitSeconds(10): %.3f s wall, %.4f s CPU = %.3f %% of a core\n", wall, cpu,
              100 * cpu / wall);
  return 0;
}
