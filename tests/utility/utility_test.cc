/*
 * Drives the memory utility with typed keys on a fake platform and checks what reaches the screen,
 * speaker, printer and radio. Keys go through the whole program, or one key goes straight to the
 * menu's dispatcher, while the simulated radio answers on the port the utility opens. A script
 * that runs out of keys stops the program where it waits for the next one, which leaves the screen
 * to be read, so a false result from a run is often the expected one. Pauses are measured on the
 * fake clock.
 */
#include "utility/utility.h"

#include <gtest/gtest.h>

#include <fstream>

#include "dialogs/settings_entry.h"
#include "platform/cp437.h"
#include "platform/fault.h"
#include "screen/screen_ops.h"
#include "sim/radio_model.h"
#include "support/buffer_printer.h"
#include "support/expected_menu.h"
#include "support/fake_platform.h"
#include "support/notice_check.h"
#include "support/simulated_radio.h"
#include "support/temp_dir.h"
#include "utility/utility_menu.h"
#include "utility/utility_screen.h"
#include "utility/veltran_form.h"

namespace paragon::utility {
namespace {

using testing::FakeSerialPort;
using testing::FakeUi;
using testing::ScriptExhausted;

constexpr int kUtilityTone = 50;
constexpr int kAlertNote = 1109;

// The utility on the fake platform, with the simulator's radio model behind its port.
struct UtilityWorld {
  // The order of these members matters: the radio line takes the clock of `t`, the references bind
  // into `line`, and `u` takes the folder's path and the printer's buffer, so each must be
  // declared after what it uses.
  testing::TempDir dir;
  FakeUi t{veltranForm()};
  testing::SimulatedRadio line{t.clock, sim::RadioClockReading{12, 21, 9, 5, 7}};
  sim::RadioModel& radio = line.model;
  std::string& wire = line.wire;
  int& opens = line.opens;
  int missingOpens = 0;                        // the first opens of the port fail: no such device
  int& silentRequests = line.unansweredFirst;  // the first status requests get no answer
  std::string printed;
  bool printerFails = false;
  Utility u{t.ui, dir.path, [this] { return openPort(); }, "/dev/ttyUSB0",
            testing::bufferPrinter(printed, &printerFails)};

  // `opens` counts failed attempts too. With missingOpens at 1 the first call raises it from 0 to
  // 1 and throws; the second finds 1 < 1 false and reaches the radio.
  std::unique_ptr<SerialPort> openPort() {
    if (opens < missingOpens) {
      ++opens;
      throw Fault(errc::kFileNotFound, "/dev/ttyUSB0");
    }
    return line.open();
  }
  // Replaces the settings file, whose last field is -1 for verify on and 0 for off. The temporary
  // stream closes at the end of the statement, so the bytes are written before the program reads
  // them.
  void settings(bool verify) {
    std::ofstream(std::filesystem::path(dir.path) / "PARAGON.USR", std::ios::binary)
        << (verify ? "\"W1AW      \",\".5\",\"8.1 \",-1\r\n"
                   : "\"W1AW      \",\".5\",\"8.1 \",0\r\n");
  }
  // Runs the whole program on the typed keys; false when the keys ran out before Q.
  bool run() {
    // Starts nonzero so that a script cut short before the assignment can't look like a clean
    // exit.
    int status = 1;
    return testing::runScript([&] { status = runUtility(u); }) && status == 0;
  }
  // Columns 20 to 60 of row 12; at rest the text begins "CHOOSE: ?", which puts the question mark
  // on column 28.
  std::string prompt() const { return t.at(12, 20, 41); }
};

struct UtilityFixture : ::testing::Test, UtilityWorld {};

TEST_F(UtilityFixture, MenuScreen) {
  settings(true);
  // No key is typed, so the run stops at the menu's first wait with the screen fully drawn.
  EXPECT_FALSE(run());
  const auto expected = testing::utilityMenu("W1AW", true);
  for (int r = 1; r <= 11; ++r) EXPECT_EQ(t.row(r), expected[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(t.row(12), "                   CHOOSE: ?" + std::string(52, ' '));
  EXPECT_EQ(t.row(24), cp437ToUtf8(std::string(80, '\xc4')));
  for (const auto& frameRow : utilityFrame()) EXPECT_EQ(frameRow.size(), 80u);
  EXPECT_EQ(t.screen.cell(2, 6).attr.foreground(), 14);   // the call sign in yellow
  EXPECT_EQ(t.screen.cell(2, 66).attr.foreground(), 14);  // and the name
  EXPECT_EQ(t.screen.cell(24, 1).attr.foreground(), 14);
  EXPECT_EQ(t.screen.cell(6, 10).attr.foreground(), 14);  // the box
  EXPECT_EQ(t.screen.cell(7, 17).attr.foreground(), 7);
  EXPECT_EQ(t.keyboard.waits.back().column, 28);  // on the "?" of the prompt
  settings(false);
  // Wiped so that the text found next can only come from the second run.
  t.screen.clear();
  EXPECT_FALSE(run());
  EXPECT_EQ(t.at(10, 54, 10), "Verify OFF");
}

// With Runs the key's command gets as far as asking for input; the other outcomes show a message
// and return to the caller.
enum class Outcome { Runs, NothingLoaded, NotConnected, OnlyNotConnectedLine, AlreadyConnected };

TEST(UtilityMenu, ConditionTable) {
  struct Case {
    char key;
    bool connected, open;
    Outcome outcome;
    const char* shown;  // where the key runs: the first question it asks, on row 12 or 25
  };
  // L with neither a file nor a connection gives NotConnected, so the connection is checked before
  // the file. D and E need only a file, S only a connection. 26 is Ctrl-Z.
  const std::vector<Case> cases = {
      {'A', false, false, Outcome::NothingLoaded, ""},
      {'A', true, true, Outcome::Runs, "Add "},
      {'D', true, false, Outcome::NothingLoaded, ""},
      {'D', false, true, Outcome::Runs, "P)rinter or C)onsole ?"},
      {'E', false, false, Outcome::NothingLoaded, ""},
      {'E', false, true, Outcome::Runs, "File empty. Press spacebar."},
      {'L', false, true, Outcome::NotConnected, ""},
      {'L', false, false, Outcome::NotConnected, ""},
      {'L', true, false, Outcome::NothingLoaded, ""},
      {'L', true, true, Outcome::Runs, "File empty. Press spacebar."},
      {'S', false, true, Outcome::NotConnected, ""},
      {'S', true, false, Outcome::Runs, "Recall and save memories Y/N?"},
      {26, false, false, Outcome::OnlyNotConnectedLine, ""},
      {26, true, false, Outcome::Runs, "Erase ALL PARAGON memories Y/N?"},
      {'N', false, false, Outcome::Runs, "Enter Filename"},
      {'O', true, true, Outcome::Runs, "Enter Filename"},
      {'C', true, false, Outcome::AlreadyConnected, ""},
      {'C', false, false, Outcome::Runs, "Connect to PARAGON Y/N?"},
  };
  for (const auto& k : cases) {
    UtilityWorld f;
    f.settings(true);
    loadUserSettings(f.t.ui, f.u.dir, f.u.settings);
    showMenuScreen(f.u);
    // Verify is on here, so connecting asks first and the "y" answers it.
    if (k.connected) {
      f.t.keyboard.type("y");
      connectRadio(f.u);
    }
    if (k.open) openMemoryFile(f.u.store, "PARAGON.PMF");
    // Connecting has already sent commands, so the records are emptied to leave only what the key
    // under test causes.
    f.wire.clear();
    f.t.speaker.groups.clear();
    const double start = f.t.clock.now;
    // No keys are left by now, so a command that asks a question ends the script and gives false,
    // while a refusal returns by itself and gives true.
    const bool returned = testing::runScript([&] { dispatchMenuKey(f.u, k.key); });
    const std::string what = std::string(1, k.key < 32 ? '^' : k.key) +
                             (k.connected ? " connected" : "") + (k.open ? " with a file" : "");
    EXPECT_EQ(returned, k.outcome != Outcome::Runs) << what;
    // Holds for the commands that run as well: nothing is sent to the radio before the first
    // question is answered.
    EXPECT_EQ(f.wire, "") << what;
    const double took = f.t.clock.now - start;
    switch (k.outcome) {
      case Outcome::Runs: {
        const std::string row12 = f.t.at(12, 1, 80), row15 = f.t.at(15, 1, 80),
                          row25 = f.t.at(25, 1, 80);
        EXPECT_TRUE(row12.find(k.shown) != std::string::npos ||
                    row25.find(k.shown) != std::string::npos ||
                    row15.find(k.shown) != std::string::npos)
            << what << ": " << row12 << "|" << row25;
        break;
      }
      case Outcome::NothingLoaded:
        EXPECT_EQ(f.t.speaker.count(kUtilityTone), 2) << what;
        EXPECT_EQ(f.prompt().substr(0, 29), "Nothing loaded or saved . . .") << what;
        EXPECT_NEAR(took, 1.0, 1e-3) << what;
        // What to do stays until the next key.
        EXPECT_NE(f.t.screen.dump().find("no memory file is open: press O"), std::string::npos)
            << what;
        break;
      case Outcome::NotConnected:
        EXPECT_EQ(f.t.speaker.count(kAlertNote), 1) << what;
        EXPECT_EQ(f.prompt().substr(0, 27), "PARAGON not connected . . .") << what;
        EXPECT_NEAR(took, 1.0, 1e-3) << what;  // a second at least, whatever the fast delay
        EXPECT_NE(f.t.screen.dump().find("press C to connect to the radio"), std::string::npos)
            << what;
        break;
      case Outcome::OnlyNotConnectedLine:
        // Unlike NotConnected, the same line comes without a sound.
        EXPECT_TRUE(f.t.speaker.groups.empty()) << what;
        EXPECT_EQ(f.prompt().substr(0, 27), "PARAGON not connected . . .") << what;
        EXPECT_NEAR(took, 1.0, 1e-3) << what;  // a second at least, whatever the fast delay
        break;
      case Outcome::AlreadyConnected:
        EXPECT_EQ(f.t.speaker.count(kUtilityTone), 1) << what;
        EXPECT_EQ(f.prompt().substr(0, 33), "PARAGON serial port is connected.") << what;
        EXPECT_NEAR(took, 1.0, 1e-3) << what;
        break;
    }
  }
}

// A notice beside the menu leaves the menu and the frame as they are.
TEST_F(UtilityFixture, ANoticeBesideTheMenuKeepsIt) {
  settings(true);
  loadUserSettings(t.ui, u.dir, u.settings);
  showMenuScreen(u);
  EXPECT_EQ(testing::noticeTrouble(t, testing::kTwoRowNotice, 2), "");
}

// With verify off a single "c" is enough, where verify on would ask Y/N first.
TEST_F(UtilityFixture, ConnectWithVerifyOffShowsTheRadioAtOnce) {
  settings(false);
  t.keyboard.type("c");
  EXPECT_FALSE(run());
  EXPECT_TRUE(u.radioConnected);
  EXPECT_EQ(wire, "=\\");  // CLEAR after opening the link, then the status
  EXPECT_EQ(t.row(2).substr(0, 0), "");
  EXPECT_NE(t.row(2).find("║VFO A│ USB │ VELTRAN UTILITY VER.1 │ 2.4 │Ch 63║"), std::string::npos)
      << t.row(2);
  // Date and time come from the simulated reading {12, 21, 9, 5, 7}: month 12 and day 21 give "21
  // Dec", and the rest gives 9:05:07.
  EXPECT_NE(t.row(4).find(
                "║ DATE 21 Dec  ║  A-14.250.00  B-                   [       ]  ║ TIME 9:05:07  ║"),
            std::string::npos)
      << t.row(4);
}

TEST_F(UtilityFixture, FaultsGoBackToTheMenuWithFilesAndConnectionAsTheyWere) {
  struct Case {
    const char* what;
    int missingOpens, silentRequests;
    bool printerFails;
    const char* keys;  // after opening a file: up to the error, the blank, and what follows
    bool connected;
  };
  // In "c c" the first C fails, the space dismisses the error and the second C connects. In "cdp "
  // the connection is made before printing fails, so it must survive the fault.
  for (const Case& k :
       {Case{"a port that cannot be opened, then C again", 1, 0, false, "c c", true},
        Case{"a radio silent after connecting, then C again", 0, 1, false, "c c", true},
        Case{"a radio silent after connecting", 0, 1, false, "c ", false},
        Case{"a printer that fails", 0, 0, true, "cdp ", true}}) {
    UtilityWorld f;
    f.settings(false);
    f.missingOpens = k.missingOpens;
    f.silentRequests = k.silentRequests;
    f.printerFails = k.printerFails;
    f.t.keyboard.type("o\r").type(k.keys);
    EXPECT_FALSE(f.run()) << k.what;
    // Exactly one alert also shows that the retry raised no second error.
    EXPECT_EQ(f.t.speaker.count(kAlertNote), 1) << k.what;
    EXPECT_EQ(f.prompt().substr(0, 9), "CHOOSE: ?") << k.what;
    EXPECT_EQ(f.u.radioConnected, k.connected) << k.what;
    EXPECT_TRUE(f.u.store.file.isOpen()) << k.what;
    EXPECT_EQ(f.u.store.file.fileName, "PARAGON.PMF ") << k.what;
  }
  // The error line itself, with the message area blanked.
  settings(false);
  // No space follows the "c" this time, so the script ends with the error line still showing.
  missingOpens = 1;
  t.keyboard.type("c");
  EXPECT_FALSE(run());
  EXPECT_EQ(prompt().substr(0, 27), "ERROR: Press spacebar . . .");
  EXPECT_FALSE(t.screen.cursorVisible());
}

TEST_F(UtilityFixture, QuitClosesEverythingAndClearsTheScreen) {
  settings(false);
  // C connects, O with Enter opens a file under the offered name, and Q ends the program, so this
  // run returns true.
  t.keyboard.type("co\rq");
  EXPECT_TRUE(run());
  EXPECT_FALSE(radioLinkOpen(u.link));
  EXPECT_FALSE(u.store.file.isOpen());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(t.row(r), std::string(80, ' ')) << r;
}

TEST_F(UtilityFixture, APrintedTableCarriesTheComputersDateUntilConnected) {
  settings(false);
  t.clock.date = {2026, 3, 7};
  // The first table is printed before connecting and the second after, both into the same buffer.
  t.keyboard.type("o\rdp");
  t.keyboard.type("cdp");
  EXPECT_FALSE(run());
  const auto first = printed.find("DATE: 07 Mar 2026");
  EXPECT_NE(first, std::string::npos);
  // Searching from the first match proves the order of the two dates. The radio's reading holds no
  // year, so 2026 comes from the computer's clock even here.
  EXPECT_NE(printed.find("DATE: 21 Dec 2026", first), std::string::npos);
}

}  // namespace
}  // namespace paragon::utility
