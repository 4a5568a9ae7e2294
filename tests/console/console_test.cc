#include <gtest/gtest.h>

#include <fstream>

#include "console/console_fixture.h"
#include "console/console_keys.h"
#include "console/error_recovery.h"
#include "console/front_panel.h"
#include "console/main_loop.h"
#include "console/torvek_form.h"
#include "platform/cp437.h"
#include "platform/key_decoder.h"
#include "screen/screen_ops.h"
#include "sim/radio_model.h"
#include "support/expected_panel.h"
#include "support/fake_platform.h"
#include "support/notice_check.h"
#include "support/temp_dir.h"

namespace paragon::console {
namespace {

using testing::FakeSerialPort;

// A notice under the panel leaves the panel, its divider and the prompt as they are.
TEST_F(ConsoleFixture, ANoticeUnderThePanelKeepsIt) {
  startedWithVerify(false);
  drawStaticPanel(c);
  showSelectPrompt(t.ui);
  EXPECT_EQ(testing::noticeTrouble(t, testing::kTwoRowNotice, 2), "");
}

TEST_F(ConsoleFixture, FixedKeysSendTheirSequencesWithTheirPauses) {
  startedWithVerify(false);
  struct Case {
    int key;
    bool extended;
    const char* sent;
    double seconds;  // virtual time the key takes, its own pauses only
  };
  const std::vector<Case> cases = {
      {'T', false, "Q", 0},
      {'C', false, "P", 0},
      {'U', false, "O", 0},
      {'L', false, "N", 0},
      {'A', false, "M", 0},
      {'F', false, "L", 0},
      {'R', false, "XP", 0.477},
      {'1', false, "R", 0},
      {'5', false, "V", 0},
      {'6', false, ">", 8.1},
      {3, false, ":@", 0.477},
      {16, false, "::", 0.477},
      {25, false, "B", 0},
      {20, true, "A", 0},
      {20, true, "A", 0},
      {25, true, "<<", 0.477},
      {59, true, "F", 0},
      {60, true, "E", 0},
      {62, true, "G", 0},
      {63, true, "?", 0},
      {71, true, "=", 0},
      {72, true, "[", 0},
      {80, true, "]", 0},
      {75, true, "Y", 0},
      {77, true, "Z", 0},
      {73, true, "XZ", 0.954},
      {81, true, "XY", 0.954},
      // F3 turns split on, so F6 leaves split first, then F7 leaves the RX offset first.
      {61, true, "J", 0},
      {64, true, "JH", 0.477},
      {65, true, "HI", 0.477},
      {68, true, "", 0},
      // The memory commands end with CLEAR: a key of theirs lost leaves no entry open.
      {34, true, "X<=", 0.954},
      {7, false, "X:=", 0.954},
      {31, true, "<@=", 0.954},
  };
  for (const auto& k : cases) {
    wire.clear();
    const double start = t.clock.now;
    if (k.extended)
      dispatchExtendedKey(c, static_cast<std::uint8_t>(k.key));
    else
      dispatchKey(c, static_cast<char>(k.key));
    EXPECT_EQ(wire, k.sent) << k.key;
    EXPECT_NEAR(t.clock.now - start, k.seconds, 2e-3) << k.key;
    // F6 (64) turned the RX offset on; the status the next keys see comes from the radio.
    refreshPanel(c);
  }
}

TEST_F(ConsoleFixture, SplitAndOffsetKeysFollowTheDecodedStatus) {
  startedWithVerify(false);
  struct Case {
    bool split;
    OffsetUse side;
    std::uint8_t key;
    const char* sent;
  };
  using enum OffsetUse;
  using namespace scan;
  for (const Case& k : {Case{true, None, kF6, "JH"}, Case{false, Transmit, kF6, "IH"},
                        Case{false, None, kF6, "H"}, Case{false, Receive, kF7, "HI"},
                        Case{false, Receive, kF3, "JJ"}, Case{false, None, kF3, "J"}}) {
    c.status.split = k.split;
    c.status.offsetUse = k.side;
    wire.clear();
    dispatchExtendedKey(c, k.key);
    EXPECT_EQ(wire, k.sent) << k.split << static_cast<int>(k.side) << int(k.key);
  }
}

TEST_F(ConsoleFixture, LockAndMemoryTuneStars) {
  startedWithVerify(false);
  dispatchKey(c, '7');
  EXPECT_EQ(wire, "=C");  // the CLEAR of the start, then the key
  EXPECT_EQ(t.at(4, 62, 1), "*");
  EXPECT_EQ(t.screen.cell(4, 62).attr.foreground(), 14);
  wire.clear();
  dispatchExtendedKey(c, alt('T'));  // Alt-T takes the LCK star down in the same step
  EXPECT_EQ(wire, "CA");
  EXPECT_EQ(t.at(4, 62, 1), " ");
  EXPECT_EQ(t.at(4, 18, 1), "*");
  EXPECT_EQ(t.at(11, 38, 2), "↑↓");
  wire.clear();
  const double start = t.clock.now;
  dispatchKey(c, '7');  // refused in memory tune mode
  EXPECT_EQ(wire, "");
  EXPECT_EQ(t.speaker.count(100), 1);
  EXPECT_EQ(t.at(15, 11, 28), "PARAGON in memory tune mode.");
  EXPECT_NEAR(t.clock.now - start, 2.0, 1e-3);
  dispatchExtendedKey(c, alt('T'));
  EXPECT_EQ(wire, "A");
  EXPECT_EQ(t.at(4, 18, 1), " ");
  EXPECT_EQ(t.at(11, 38, 2), "  ");
  EXPECT_FALSE(c.flags.memoryTune);
}

// The radio takes no store into a locked channel and says nothing; its next dump shows another
// channel, and the console says so on a free row.
TEST_F(ConsoleFixture, AStoreALockedChannelRefusesIsSaid) {
  verifyOff();
  sim::Memory favourite;
  favourite.used = true;
  favourite.locked = true;
  favourite.tag = "80 NET ";
  radio.setMemory(4, favourite);
  t.keyboard.type(std::string(1, ctrl('S')) + "04\r");
  t.keyboard.type(std::string(1, ctrl('S')) + "05\r");
  t.keyboard.type("q");
  runConsole(c);
  EXPECT_TRUE(t.keyboard.everShowed(
      "channel 04 did not take the store (locked, or keys lost on the line)"));
  EXPECT_FALSE(t.keyboard.everShowed("channel 05 did not take"));
  EXPECT_TRUE(radio.memory(5).used);
}

TEST_F(ConsoleFixture, ConfirmedCommandsAskWithVerifyOn) {
  startedWithVerify(true);
  refreshPanel(c);
  t.keyboard.type("n");
  dispatchExtendedKey(c, alt('G'));  // Alt-G, answered N
  t.keyboard.key(kEsc);
  dispatchKey(c, 7);  // Ctrl-G, Esc
  EXPECT_EQ(wire, "=\\");
  t.keyboard.type("y");
  dispatchExtendedKey(c, alt('S'));  // Alt-S
  const std::string question = "STORE 14.250 MHz in next channel Y/N?";
  EXPECT_EQ(t.keyboard.waits.back().column, 11 + static_cast<int>(question.size()) - 1);
  EXPECT_EQ(wire, "=\\<@=");
}

TEST_F(ConsoleFixture, StaticPanelMatchesThePicture) {
  startedWithVerify(true);
  const auto expected = testing::staticPanel("W1AW", "ON ", "        ");
  for (int r = 1; r <= 16; ++r) EXPECT_EQ(t.row(r), expected[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(t.row(24), cp437ToUtf8(std::string(80, '\xc4')));
  EXPECT_EQ(t.screen.cell(1, 1).attr, Attribute::make(6, 0));
  EXPECT_EQ(t.screen.cell(6, 1).attr, Attribute::make(11, 0));
  EXPECT_EQ(t.screen.cell(2, 6).attr, Attribute::make(14, 0));
  EXPECT_EQ(t.screen.cell(7, 4).attr, Attribute::make(15, 0));
  EXPECT_EQ(t.screen.cell(8, 4).attr, Attribute::make(7, 0));
  EXPECT_EQ(t.screen.cell(15, 4).attr, Attribute::make(7, 0));
  EXPECT_EQ(t.screen.cell(9, 75).attr, Attribute::make(15, 0));
  for (const auto& frameRow : panelFrame()) EXPECT_EQ(frameRow.size(), 80u);
}

TEST_F(ConsoleFixture, PanelFieldsForATableOfDumps) {
  startedWithVerify(false);
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::uint8_t>> bytes;
    int row, column;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"VFO A label", {}, 2, 17, "VFO A"},
      {"VFO A frequency", {}, 4, 19, "A-14.250.00  B-         "},
      {"VFO B keeps A's last frequency",
       {{10, 0x04}, {1, 0}, {2, 7}},
       4,
       19,
       "A-14.250.00  B-07.250.00"},
      {"TUNE blinks", {{8, 0x01}}, 2, 24, "-T- "},
      {"step 3", {{13, 3}}, 2, 47, "100hz"},
      {"step 0", {}, 2, 47, " 10hz"},
      {"channel 5", {{12, 0x05}}, 2, 53, "MC  5"},
      {"no channel", {}, 2, 53, " NUL "},
      {"no channel blanks the tag", {{19, 'X'}}, 4, 53, "[       ]"},
      {"scratch pad", {{12, 0x62}}, 2, 53, "MC 62"},
      {"scratch pad tag", {{12, 0x62}}, 4, 53, "[ √ PAD ]"},
      {"a channel's tag", {{12, 0x12}, {19, 'N'}, {20, 'E'}, {21, 'T'}}, 4, 53, "[NET    ]"},
      {"split", {{10, 0x0A}}, 2, 35, "SPLIT"},
      {"RX offset", {{10, 0x28}}, 2, 35, " RX  "},
      {"offset value", {{10, 0x28}}, 4, 45, "+00.60"},
      {"no offset value", {}, 4, 45, "      "},
      {"time", {}, 4, 71, "9:05:07 "},
      {"date", {}, 4, 8, "21 Dec  "},
      {"display", {{10, 0x48}}, 2, 59, "TIME"},
  };
  const std::array<std::uint8_t, 30> base = {
      1, 4, 2, 5,   0,   0,   0,   0x04, 0x40, 0x08, 0,    0x63, 0,    0,    0,
      0, 6, 0, ' ', ' ', ' ', ' ', ' ',  ' ',  ' ',  0x12, 0x21, 0x09, 0x05, 0x07};
  for (const auto& k : cases) {
    c.status = DecodedStatus{};
    c.flags.dateShown = false;
    drawStaticPanel(c);
    c.dump.bytes = base;
    decodeStatus(c.dump, c.status);
    drawVfo(c);
    drawPanelFields(c);
    for (auto [n, v] : k.bytes) c.dump.bytes[static_cast<std::size_t>(n - 1)] = v;
    decodeStatus(c.dump, c.status);
    drawVfo(c);
    drawPanelFields(c);
    const int width = static_cast<int>(utf8ToCp437(k.shown).size());
    EXPECT_EQ(t.at(k.row, k.column, width), k.shown) << k.what;
  }
  EXPECT_TRUE(t.screen.cursorVisible());
  EXPECT_EQ(t.screen.cursorRow(), 15);
  EXPECT_EQ(t.screen.cursorColumn(), 18);
}

// The overwrite question is longer than the prompt area and covers the panel's frame at row
// 15, column 53: once it is answered the frame is drawn there again.
TEST_F(ConsoleFixture, TheFrameBesideTheOverwriteQuestionIsDrawnAgain) {
  startedWithVerify(false);
  const TextScreen before = t.screen;
  testing::writeFile(std::filesystem::path(dir.path) / "MINE.PMF", "");
  t.keyboard.type("smine\rn").key(kEsc).key(kEsc);
  testing::runScript([&] { dispatchKey(c, ctrl('F')); });
  EXPECT_TRUE(t.keyboard.everShowed("MINE.PMF     already exists. Overwrite Y/N?"));
  EXPECT_NE(before.cell(15, 53).ch, ' ');
  for (int column = 52; column <= 53; ++column)
    EXPECT_EQ(t.screen.cell(15, column), before.cell(15, column)) << column;
}

// The panel draws the date once and keeps it, whatever the radio's dumps say after; the date
// dialog asks about the date the panel shows, and draws the radio's anew.
TEST_F(ConsoleFixture, ThePanelKeepsTheDateItDrew) {
  startedWithVerify(false);
  drawStaticPanel(c);
  c.flags.dateShown = false;
  decodeStatus(c.dump, c.status);
  drawPanelFields(c);
  const std::string drawn = t.at(4, 8, 8);
  const std::uint8_t month = c.dump.bytes[25];
  c.dump.bytes[25] = month == 0x04 ? 0x05 : 0x04;
  decodeStatus(c.dump, c.status);
  drawPanelFields(c);
  EXPECT_EQ(t.at(4, 8, 8), drawn);
  EXPECT_EQ(panelDateText(c), drawn);
  c.flags.dateShown = false;
  drawPanelFields(c);
  EXPECT_NE(t.at(4, 8, 8), drawn);
  EXPECT_EQ(panelDateText(c), t.at(4, 8, 8));
}

TEST_F(ConsoleFixture, TuneShowsBlinkingYellow) {
  startedWithVerify(false);
  c.dump.bytes[7] = 0x81;
  decodeStatus(c.dump, c.status);
  drawPanelFields(c);
  EXPECT_TRUE(t.screen.cell(2, 24).attr.blink());
  EXPECT_EQ(t.screen.cell(2, 24).attr.foreground(), 14);
}

TEST_F(ConsoleFixture, DateIsDrawnOnce) {
  startedWithVerify(false);
  refreshPanel(c);
  EXPECT_EQ(t.at(4, 8, 8), "21 Dec  ");
  printAt(t.ui, 4, 8, "xxxxxxxx");
  refreshPanel(c);
  EXPECT_EQ(t.at(4, 8, 8), "xxxxxxxx");
}

TEST_F(ConsoleFixture, QuitWithVerifyOffEndsAfterTheErrorTone) {
  verifyOff();
  t.keyboard.type("uq");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(t.speaker.count(100), 1);
  EXPECT_EQ(wire, "\\=O\\");  // the first status, then CLEAR
  EXPECT_FALSE(radioLinkOpen(c.link));
  EXPECT_EQ(t.row(1), std::string(80, ' '));  // the screen is cleared
}

TEST_F(ConsoleFixture, QuitWithVerifyOnAsks) {
  verifyOn();
  t.keyboard.type("qnxq");  // N stays; X is no command key; then Q again
  t.keyboard.type("y");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(t.speaker.count(100), 2 + 0);
  EXPECT_EQ(wire, "\\=\\");
}

TEST_F(ConsoleFixture, StartUpShowsTheTitleForTwoSecondsAndPausesAfterCommands) {
  verifyOff();
  t.keyboard.type("q");
  const double start = t.clock.now;
  runConsole(c);
  // The title 2 s, the CLEAR after the first panel; Q is followed by prompt, fastDelay,
  // prompt, fastDelay.
  EXPECT_NEAR(t.clock.now - start, 0.477 + 2.0 + 2 * 0.477, 1e-3);
}

TEST_F(ConsoleFixture, ExtendedKeyRefreshesTheStatusWithoutLeavingTheReader) {
  verifyOff();
  t.keyboard.extended(scan::kF1).extended(99).type("q");  // F1, an unknown key, Q
  runConsole(c);
  EXPECT_EQ(wire, "\\=F\\\\");
}

TEST_F(ConsoleFixture, SilentRadioGivesTheDeviceErrorAndEscResumesAtThePrompt) {
  verifyOff();
  silent = true;
  t.keyboard.key('x');  // refused at the error message
  t.keyboard.key(kEsc);
  t.keyboard.type("q");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(t.speaker.groups[0].size(), 9u);  // the alert tones
  EXPECT_EQ(opens, 1);
}

TEST_F(ConsoleFixture, DroppedLineStartsOverFromTheSettings) {
  verifyOff();
  // The first port fails with the device I/O error on the first status request.
  struct DroppingPort : FakeSerialPort {
    using FakeSerialPort::FakeSerialPort;
    void write(std::string_view) override { throw Fault(errc::kDeviceIoError, "COM1"); }
  };
  c.openSerial = [this]() -> std::unique_ptr<SerialPort> {
    if (++opens == 1) return std::make_unique<DroppingPort>(t.clock);
    return openPort();
  };
  t.keyboard.key(kEsc).type("q");
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(opens, 3);  // counted once by the lambda, once by openPort
}

TEST_F(ConsoleFixture, OtherErrorsShowTheFatalLineAndStop) {
  writeSettings("\"W1AW\",\".477\"\r\n");
  try {
    runConsole(c);
    FAIL() << "no fatal error";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.code, 62);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.reason.find("PARAGON.USR"), std::string::npos);
  }
  EXPECT_EQ(t.at(15, 11, 23), "FATAL ERROR OM ! ! ! 62");
}

TEST(CommandKeys, ThirtyFiveCharacters) {
  EXPECT_EQ(commandKeys().size(), 35u);
  EXPECT_EQ(commandKeys().substr(0, 23), "TtCcUuLlAaFfRrQq1234567");
  EXPECT_EQ(commandKeys().back(), 26);
}

}  // namespace
}  // namespace paragon::console
