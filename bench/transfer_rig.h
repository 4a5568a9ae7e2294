#pragma once
// What the transfer benchmarks share: a session on the real serial line to paragon-sim, with
// a screen nobody sees, keys typed from a script, and the wall and CPU time of a run.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/torvek_form.h"
#include "cpu_time.h"
#include "dialogs/session_screen.h"
#include "platform/interfaces.h"
#include "platform/system_clock.h"
#include "platform/termios_serial.h"

namespace paragon::bench {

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

// paragon-sim at the line's real pace on `link`, with its memories and `extra` arguments.
inline pid_t startSimulator(const std::string& link, const std::string& memories,
                            const std::vector<std::string>& extra) {
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    const std::string binary = std::string(PARAGON_BIN_DIR) + "/paragon-sim";
    std::vector<std::string> args = {binary, "--link",     link,    "--line-rate",
                                     "1200", "--memories", memories};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  for (int i = 0; i < 100 && access(link.c_str(), F_OK) != 0; ++i) usleep(20000);
  return pid;
}

inline void stopSimulator(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

struct Measured {
  double wall, cpu;
};

template <typename F>
Measured measure(F run) {
  const double w0 = wallSeconds();
  const double c0 = processCpuSeconds();
  run();
  return {wallSeconds() - w0, processCpuSeconds() - c0};
}

// A radio's memories file of `count` channels from 00, each with a frequency and tag of its own.
inline void writeRadioMemories(const std::string& path, int count) {
  std::ofstream full(path);
  for (int ch = 0; ch < count && ch < 62; ++ch) {
    char line[64];
    std::snprintf(line, sizeof line, "%02d %02d.%03d.00 USB  2.4 free \"CH %02d  \"\n", ch,
                  1 + ch % 29, (ch * 37) % 1000, ch);
    full << line;
  }
}

// The console's session on the real serial line at `link`, its screen seen by nobody and its
// keys typed from `keys`.
struct BenchSession {
  explicit BenchSession(const std::string& dir)
      : link(dir + "/link"),
        session(ui, dir, [this] { return std::make_unique<TermiosSerialPort>(link); }, link, {}) {}
  TextScreen screen;
  QuietDisplay display;
  ScriptedKeys keys;
  SystemClock clock;
  QuietSpeaker speaker;
  Ui ui{screen, display, keys, clock, speaker, torvekForm()};
  std::string link;
  SessionWithScreen session;
};

}  // namespace paragon::bench
