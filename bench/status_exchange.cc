// The time of a status exchange with the simulator pacing its line at 1200 baud, as a ratio to
// the line time of 31 bytes (the request character and the 30-byte reply; goal: within 2 %).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cpu_time.h"
#include "platform/termios_serial.h"
#include "radio/status_dump.h"

int main() {
  char dir[] = "/tmp/paragon-bench-XXXXXX";
  if (!mkdtemp(dir)) return 1;
  const std::string link = std::string(dir) + "/link";
  const pid_t sim = fork();
  if (sim == 0) {
    freopen("/dev/null", "w", stdout);
    const std::string binary = std::string(PARAGON_BIN_DIR) + "/paragon-sim";
    execl(binary.c_str(), binary.c_str(), "--link", link.c_str(), "--line-rate", "1200",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 100 && access(link.c_str(), F_OK) != 0; ++i) usleep(20000);
  constexpr int kExchanges = 20;
  double total = 0;
  try {
    paragon::RadioLink radio;
    paragon::openRadioLink(
        radio, [&] { return std::make_unique<paragon::TermiosSerialPort>(link); }, link);
    paragon::StatusDump dump;
    paragon::requestStatus(radio, dump);  // warm up
    for (int i = 0; i < kExchanges; ++i) {
      const double t0 = paragon::bench::wallSeconds();
      paragon::requestStatus(radio, dump);
      total += paragon::bench::wallSeconds() - t0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "status exchange: %s\n", e.what());
  }
  kill(sim, SIGTERM);
  waitpid(sim, nullptr, 0);
  rmdir(dir);
  const double line = 31 * 10.0 / 1200.0;
  const double mean = total / kExchanges;
  std::printf("status exchange at 1200 baud: %.1f ms mean over %d, line time %.1f ms, ratio %.4f\n",
              mean * 1000, kExchanges, line * 1000, mean / line);
  return 0;
}
