// The console against a failing radio line, port and printer: every failure says what failed,
// and there is always a way on or out.
#include <gtest/gtest.h>

#include "console/console_fixture.h"
#include "console/error_recovery.h"
#include "console/main_loop.h"
#include "platform/fault.h"
#include "platform/program_end.h"

namespace paragon::console {
namespace {

// A line whose every write fails as an unplugged adapter's does.
struct DeadPort : FakeSerialPort {
  using FakeSerialPort::FakeSerialPort;
  void write(std::string_view) override {
    throw Fault(errc::kDeviceIoError, "/dev/ttyUSB0", "the line dropped");
  }
};

struct FaultWorld : ConsoleWorld {
  // How each open of the port goes, in turn: a working line, a dead one, or no device at all.
  enum class Open { Works, Dead, Missing };
  std::vector<Open> script;
  void scriptOpens(std::vector<Open> s) {
    script = std::move(s);
    c.openSerial = [this]() -> std::unique_ptr<SerialPort> {
      const Open next = script.empty() ? Open::Works : script.front();
      if (!script.empty()) script.erase(script.begin());
      ++opens;
      if (next == Open::Missing)
        throw Fault(errc::kFileNotFound, "/dev/ttyUSB0", "no such serial device");
      if (next == Open::Dead) return std::make_unique<DeadPort>(t.clock);
      --opens;  // openPort counts itself
      return openPort();
    };
  }
};

struct FaultFixture : ::testing::Test, FaultWorld {};

TEST_F(FaultFixture, ADroppedLineWaitsForTheAdapterAndComesBack) {
  verifyOff();
  scriptOpens({Open::Dead, Open::Missing, Open::Missing, Open::Works});
  t.keyboard.key(kEsc).key(kEsc).key(kEsc).type("q");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(opens, 4);
  EXPECT_TRUE(t.keyboard.everShowed("BAD ERROR! Starting Over. Press ESC"));
  EXPECT_TRUE(t.keyboard.everShowed(
      "/dev/ttyUSB0: device I/O error (the line dropped). Q leaves the console."));
  EXPECT_TRUE(t.keyboard.everShowed("PORT NOT BACK! ESC tries again, Q quits"));
  EXPECT_TRUE(t.keyboard.everShowed(
      "/dev/ttyUSB0: file not found (no such serial device). Plug the radio's adapter"));
}

TEST_F(FaultFixture, QLeavesALineThatKeepsFailingAndAPortThatStaysAway) {
  struct Case {
    const char* what;
    std::vector<Open> opens;
    const char* keys;
  };
  for (const Case& k :
       {Case{"every status fails with an I/O error",
             {Open::Dead, Open::Dead, Open::Dead},
             "\x1b\x1bq"},
        Case{"the port stays away", {Open::Dead, Open::Missing, Open::Missing}, "\x1b\x1bq"}}) {
    FaultWorld f;
    f.verifyOff();
    f.scriptOpens(k.opens);
    f.t.keyboard.type(k.keys);
    try {
      runConsole(f.c);
      ADD_FAILURE() << k.what;
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.status, 1) << k.what;
      EXPECT_NE(e.reason.find("/dev/ttyUSB0"), std::string::npos) << e.reason;
    }
    EXPECT_FALSE(radioLinkOpen(f.c.link)) << k.what;
    EXPECT_EQ(f.t.row(15), std::string(80, ' ')) << k.what;  // the screen is cleared
    EXPECT_TRUE(f.t.keyboard.waits.back().shows("Q leaves") ||
                f.t.keyboard.waits.back().shows("Q quits"))
        << k.what;
  }
}

TEST_F(FaultFixture, ADeviceErrorSaysWhatFailedUntilEsc) {
  verifyOff();
  silent = true;
  t.keyboard.key(kEsc);
  t.keyboard.type("q");
  EXPECT_EQ(runConsole(c), 0);
  const auto& atError = t.keyboard.waits[0];
  EXPECT_TRUE(atError.shows("Device/Printer/Paper ERROR!  Press ESC"));
  // Broken between words over the first rows of the message area.
  EXPECT_TRUE(
      atError.shows("COM1: device timeout (the radio does not answer: is it switched on and"))
      << atError.screen;
  EXPECT_TRUE(atError.shows("\nconnected?)   ")) << atError.screen;
  EXPECT_FALSE(t.keyboard.waits[1].shows("device timeout"));  // gone once Esc was pressed
}

TEST_F(FaultFixture, APrinterThatFailsIsNamedBesideTheDeviceError) {
  verifyOff();
  c.openPrinter = [] {
    struct Failing : Printer {
      void write(std::string_view) override {}
      void close() override {
        throw Fault(errc::kDeviceFault, "|lp -o raw", "the print command ended with status 1");
      }
    };
    return std::unique_ptr<Printer>(std::make_unique<Failing>());
  };
  t.keyboard.key(ctrl('F')).type("o\rdpc").key(kEsc).type("q");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_TRUE(
      t.keyboard.everShowed("|lp -o raw: device fault (the print command ended with status 1)"));
  EXPECT_TRUE(c.store.file.fileName == "PARAGON.PMF ");
}

}  // namespace
}  // namespace paragon::console
