// The wall time of a 62-channel save, a 62-record load, a verify of those 62 records and an
// update of a radio in which 3 of them differ, against paragon-sim pacing its line at 1200
// baud, with a fastDelay of 0.05 s, each as a ratio to its floor, and the CPU the program spends
// meanwhile (goals: ratio at most 1.01, CPU at most 1 % of a core; the update at most 0.45 of
// the plain load, a load and a verify at most 1.40 of the load).
//
// Floors: the save makes the CLEAR's pause, three pauses a channel and one more a written
// channel, and one status exchange a channel (the request and the 30-byte reply: 31 bytes of
// line time). The load makes the CLEAR's pause, one pause a character it types, and an exchange
// before the first record, one after each record's store keys and one after the last tag; a
// character's own line time (two bytes, 17 ms) passes within its 50 ms pause. The verify makes
// the CLEAR's pause and, a record, three pauses and an exchange.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <string>

#include "console/torvek_form.h"
#include "cpu_time.h"
#include "foundations/screen_ops.h"
#include "platform/system_clock.h"
#include "platform/termios_serial.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"

namespace {

using namespace paragon;

constexpr float kFastDelay = 0.05f;
constexpr double kExchangeSeconds = 31 * 10.0 / 1200.0;

struct QuietDisplay : Display {
  void present(const TextScreen&) override {}
  void bell() override {}
};
struct ScriptedKeys : Keyboard {
  std::deque<std::uint8_t> keys;
  std::optional<std::uint8_t> poll() override { return read(); }
  std::uint8_t read() override {
    if (keys.empty()) throw std::runtime_error("the benchmark typed no more keys");
    const auto k = keys.front();
    keys.pop_front();
    return k;
  }
};
struct QuietSpeaker : Speaker {
  void play(std::span<const Tone>) override {}
  void bell() override {}
};

pid_t startSimulator(const std::string& link, const std::string& memories) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    const std::string binary = std::string(PARAGON_BIN_DIR) + "/paragon-sim";
    execl(binary.c_str(), binary.c_str(), "--link", link.c_str(), "--line-rate", "1200",
          "--memories", memories.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 100 && access(link.c_str(), F_OK) != 0; ++i) usleep(20000);
  return pid;
}

void stopSimulator(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

struct Measured {
  double wall, cpu;
};

template <typename F>
Measured measure(F run) {
  const double w0 = bench::wallSeconds();
  const double c0 = bench::processCpuSeconds();
  run();
  return {bench::wallSeconds() - w0, bench::processCpuSeconds() - c0};
}

void report(const char* what, const Measured& m, double floor) {
  std::printf("%s: %.2f s wall, floor %.2f s, ratio %.4f; CPU %.3f s (%.2f %% of a core)\n", what,
              m.wall, floor, m.wall / floor, m.cpu, 100.0 * m.cpu / m.wall);
}

}  // namespace

int main() {
  char dirTemplate[] = "/tmp/paragon-bench-XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string dir = dirTemplate;
  {
    std::ofstream full(dir + "/full.txt");
    for (int ch = 0; ch < 62; ++ch) {
      char line[64];
      std::snprintf(line, sizeof line, "%02d %02d.%03d.00 USB  2.4 free \"CH %02d  \"\n", ch,
                    1 + ch % 29, (ch * 37) % 1000, ch);
      full << line;
    }
  }
  std::ofstream(dir + "/empty.txt") << "";
  {
    // The same radio with three channels' tags changed at the radio.
    std::ifstream in(dir + "/full.txt");
    std::ofstream out(dir + "/three-off.txt");
    int ch = 0;
    for (std::string line; std::getline(in, line); ++ch) {
      if (ch == 5 || ch == 30 || ch == 60) line.replace(line.find('"') + 1, 2, "XX");
      out << line << "\n";
    }
  }

  TextScreen screen;
  QuietDisplay display;
  ScriptedKeys keys;
  SystemClock clock;
  QuietSpeaker speaker;
  Ui ui{screen, display, keys, clock, speaker, torvekForm()};
  const std::string link = dir + "/link";
  SessionWithScreen session(ui, dir, [&] { return std::make_unique<TermiosSerialPort>(link); },
                            link, {});
  session.settings.fastDelay = kFastDelay;
  MemoryStore& store = session.store;

  const auto transfer = [&](const std::string& memories, const std::string& typed, auto operation) {
    const pid_t sim = startSimulator(link, dir + "/" + memories);
    openRadio(session);
    for (char c : typed) keys.keys.push_back(static_cast<std::uint8_t>(c));
    Measured m{};
    try {
      m = measure([&] { operation(session, StatusRefresh{}); });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "transfer: %s\n", e.what());
    }
    closeRadioLink(session.link);
    stopSimulator(sim);
    return m;
  };

  const Measured save = transfer("full.txt", "BENCH\r", saveRadioMemories);
  const int written = store.file.recordCount;
  report("save of 62 channels", save, (1 + 62 * 3 + written) * kFastDelay + 62 * kExchangeSeconds);

  std::size_t characters = 0;
  for (int n = 1; n <= store.file.recordCount; ++n) {
    characters += recordKeys(readRecord(store, n)).size();
  }
  const int records = store.file.recordCount;
  const Measured load = transfer("empty.txt", "y", loadRadioMemories);
  report("load of 62 records", load,
         static_cast<double>(1 + characters) * kFastDelay + (records + 2) * kExchangeSeconds);

  const Measured verify = transfer("full.txt", "", verifyRadioMemories);
  report("verify of 62 records", verify,
         (1 + records * 3) * kFastDelay + records * kExchangeSeconds);
  std::printf("a load and a verify: %.4f of the load (goal at most 1.40)\n",
              (load.wall + verify.wall) / load.wall);

  const Measured update = transfer("three-off.txt", "", updateRadioMemories);
  std::printf(
      "update of 62 records, 3 differing: %.2f s wall, %.4f of the load (goal at most "
      "0.45); CPU %.3f s\n",
      update.wall, update.wall / load.wall, update.cpu);

  closeMemoryFile(store);
  std::filesystem::remove_all(dir);
  return 0;
}
