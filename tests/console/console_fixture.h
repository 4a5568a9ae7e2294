#pragma once
// The console on the fake platform, talking to the simulator's radio model in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "console/front_panel.h"
#include "console/torvek_form.h"
#include "foundations/screen_ops.h"
#include "sim/radio_model.h"
#include "support/buffer_printer.h"
#include "support/fake_platform.h"
#include "support/temp_dir.h"

namespace paragon::console {

using testing::FakeSerialPort;
using testing::FakeUi;

struct ConsoleWorld {
  testing::TempDir dir;
  FakeUi t{torvekForm()};
  sim::RadioModel radio{[this] { return t.clock.now; }, sim::RadioClockReading{12, 21, 9, 5, 7}};
  FakeSerialPort* port = nullptr;
  int opens = 0;
  std::string wire;  // every command character sent, on every port opened
  bool silent = false;
  bool dropped = false;
  std::string printed;
  Console c{t.ui, dir.path, [this] { return openPort(); }, "COM1", testing::bufferPrinter(printed)};

  std::unique_ptr<SerialPort> openPort() {
    ++opens;
    auto p = std::make_unique<FakeSerialPort>(t.clock);
    p->radio = [this](std::uint8_t b) {
      if (b != '\r') wire.push_back(static_cast<char>(b));
      return silent ? std::string() : radio.receive(b);
    };
    port = p.get();
    return p;
  }

  void writeSettings(const std::string& line) {
    std::ofstream(std::filesystem::path(dir.path) / "PARAGON.USR", std::ios::binary) << line;
  }
  void verifyOff() { writeSettings("\"W1AW      \",\".477\",\"8.1 \",0\r\n"); }
  void verifyOn() { writeSettings("\"W1AW      \",\".477\",\"8.1 \",-1\r\n"); }

  // Settings in place and the link open, as after start-up.
  void startedWithVerify(bool on) {
    on ? verifyOn() : verifyOff();
    loadUserSettings(t.ui, c.dir, c.settings);
    openRadio(c);
    drawStaticPanel(c);
  }
};

struct ConsoleFixture : ::testing::Test, ConsoleWorld {};

}  // namespace paragon::console
