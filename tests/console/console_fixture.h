#pragma once
// The console on the fake platform, talking to the simulator's radio model in-process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/console.h"
#include "console/front_panel.h"
#include "console/torvek_form.h"
#include "dialogs/settings_entry.h"
#include "screen/screen_ops.h"
#include "sim/radio_model.h"
#include "support/buffer_printer.h"
#include "support/fake_platform.h"
#include "support/simulated_radio.h"
#include "support/temp_dir.h"

namespace paragon::console {

using testing::FakeSerialPort;
using testing::FakeUi;

struct ConsoleWorld {
  testing::TempDir dir;
  FakeUi t{torvekForm()};
  testing::SimulatedRadio line{t.clock, sim::RadioClockReading{12, 21, 9, 5, 7}};
  sim::RadioModel& radio = line.model;
  std::string& wire = line.wire;  // every command character sent, on every port opened
  int& opens = line.opens;
  bool& silent = line.silent;
  FakeSerialPort*& port = line.port;
  std::string printed;
  Console c{t.ui, dir.path, [this] { return openPort(); }, "COM1", testing::bufferPrinter(printed)};

  std::unique_ptr<SerialPort> openPort() { return line.open(); }

  void writeSettings(const std::string& text) {
    std::ofstream(std::filesystem::path(dir.path) / "PARAGON.USR", std::ios::binary) << text;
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
