// The real torvek binary in a real terminal emulator against the real paragon-sim.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "support/expected_panel.h"

namespace paragon::e2e {
namespace {

struct TorvekFixture : ::testing::Test {
  TempDir dir;
  SimProcess sim{dir.path};
  std::unique_ptr<VtermSession> term;
  // The printer's own bytes, which the golden printouts hold.
  std::string printerCodes = "cp437";

  void writeSettings(const std::string& line) {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary) << line;
  }
  void start(const std::string& port = "", const std::vector<std::string>& more = {}) {
    std::vector<std::string> env{"PARAGON_PORT=" + (port.empty() ? sim.link() : port),
                                 "PARAGON_PRINTER=" + dir.path + "/printer.out",
                                 "PARAGON_PRINTER_CODES=" + printerCodes};
    env.insert(env.end(), more.begin(), more.end());
    term =
        std::make_unique<VtermSession>(std::vector<std::string>{binary("torvek")}, env, dir.path);
  }
  bool promptShows(const std::string& text) {
    return term->waitUntil([&] { return term->row(15).find(text) != std::string::npos; }, 3);
  }
  bool panelShown() { return consolePanelShown(*term); }
  void quit() {
    term->typeText("q");
    ASSERT_EQ(term->waitExit(5), 0) << term->screen();
  }
};

TEST_F(TorvekFixture, FirstStartThroughTheEntryScreenToThePanel) {
  start();
  ASSERT_TRUE(term->waitForText("PARAGON * User Data Entry *", 5)) << term->screen();
  term->typeText("w1aw\r.05\r\r\r");
  ASSERT_TRUE(term->waitForText("All data correct Y/N or eXit ?", 3)) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(term->waitForText("TORVEK", 3)) << term->screen();
  EXPECT_NE(term->row(14).find("Version"), std::string::npos);
  EXPECT_NE(term->row(15).find("1.00a"), std::string::npos);
  EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), "\"W1AW      \",\".05\",\"8.1 \",-1\r\n");
  ASSERT_TRUE(panelShown()) << term->screen();
  const std::vector<std::string> panel = {
      "╔══════════════╦═════╤═════╤═════╤═════╤═════╤═════╤═════╤═════╦═══════════════╗",
      "║    W1AW      ║VFO A│ USB │ 2.4 │ NUL │SLOW │ 10hz│ NUL │ TAG ║ P A R A G O N ║",
      "╟══════════════╬═════╧═════╧═════╧═════╧═════╧═════╧═════╧═════╬═══════════════╣",
  };
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(term->row(r), panel[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_NE(term->row(4).find("A-14.250.00  B-         "), std::string::npos) << term->row(4);
  const auto chart = testing::staticPanel("W1AW", "ON ", "SELECT:?");
  for (int r = 5; r <= 16; ++r)
    EXPECT_EQ(term->row(r), chart[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(term->cell(1, 1).foreground, 3);   // brown frame
  EXPECT_EQ(term->cell(6, 1).foreground, 14);  // light cyan key chart
  EXPECT_EQ(term->cell(2, 6).foreground, 11);  // yellow call sign
  EXPECT_EQ(term->cursorRow(), 15);
  EXPECT_EQ(term->cursorColumn(), 18);

  term->typeText("l");  // LSB
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(2).find("│ LSB │") != std::string::npos; }, 3));
  term->typeKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1)));  // A/B
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(4).find("B-07.150.00") != std::string::npos; }, 3))
      << term->screen();
  EXPECT_NE(term->row(2).find("VFO B"), std::string::npos);
  term->typeChar('t', VTERM_MOD_ALT);  // memory tune: the star and the arrows
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(11).find("AltT MT ↑↓") != std::string::npos; }, 3))
      << term->screen();
  term->typeText("t");  // TUNE blinks
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("-T-") != std::string::npos; }, 3));
  EXPECT_TRUE(term->cell(2, 24).blink);

  term->typeText("q");
  ASSERT_TRUE(term->waitForText("Exit program Y/N?", 3));
  term->typeText("y");
  ASSERT_EQ(term->waitExit(5), 0);
  termios t{};
  ASSERT_EQ(tcgetattr(term->master(), &t), 0);
  EXPECT_TRUE(t.c_lflag & ECHO);
  EXPECT_TRUE(t.c_lflag & ICANON);
  EXPECT_TRUE(term->cursorVisible());
  EXPECT_EQ(term->screen().find("SELECT"), std::string::npos);
}

TEST_F(TorvekFixture, SilentRadioShowsTheDeviceErrorAndEscResumes) {
  writeSettings("\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  start();
  ASSERT_TRUE(panelShown()) << term->screen();
  sim.control("silent");
  term->typeText("u");
  ASSERT_TRUE(term->waitForText("Device/Printer/Paper ERROR!  Press ESC", 6)) << term->screen();
  sim.control("normal");
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(15).find("SELECT:?") != std::string::npos; }, 3));
  term->typeText("l");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("│ LSB │") != std::string::npos; }, 3))
      << term->screen();
  quit();
}

// Asked for, a free row of the message area gives the band plan's advice while the console
// waits, and is blank again once the advice is over; the Parts' rows are left as they were.
TEST_F(TorvekFixture, TheBandPlansWarningOnAFreeRowWhenAskedFor) {
  writeSettings("\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  start("", {"PARAGON_BAND_WARNINGS=1", "PARAGON_POLL=0.5"});
  ASSERT_TRUE(panelShown()) << term->screen();
  EXPECT_EQ(term->row(22).find_first_not_of(' '), std::string::npos) << term->screen();
  sim.control("dial -220000");  // 14.250 to 14.030, USB
  ASSERT_TRUE(term->waitUntil(
      [&] { return term->row(22).rfind("14.030 USB: in the CW segment", 0) == 0; }, 5))
      << term->screen();
  EXPECT_NE(term->row(15).find("SELECT:?"), std::string::npos);
  sim.control("dial +220000");
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(22).find_first_not_of(' ') == std::string::npos; }, 5))
      << term->screen();
  quit();
}

TEST_F(TorvekFixture, DroppedLineStartsOver) {
  writeSettings("\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  start();
  ASSERT_TRUE(panelShown()) << term->screen();
  sim.control("drop");
  term->typeText("u");
  ASSERT_TRUE(term->waitForText("BAD ERROR! Starting Over. Press ESC", 6)) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term->waitForText("1.00a", 3)) << term->screen();
  ASSERT_TRUE(panelShown()) << term->screen();
  quit();
}

TEST_F(TorvekFixture, MissingPortIsFatalAndSaysWhy) {
  writeSettings("\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  start(dir.path + "/no-such-port");
  EXPECT_NE(term->waitExit(8), 0);
  const std::string screen = term->screen();
  EXPECT_NE(screen.find("FATAL ERROR OM ! ! ! 53"), std::string::npos) << screen;
  EXPECT_NE(screen.find("no-such-port: file not found"), std::string::npos) << screen;
}

TEST_F(TorvekFixture, MemoryFileFromTheFileMenu) {
  writeSettings("\"K1ABC     \",\".05\",\"8.1 \",0\r\n");
  start();
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeText("o");
  ASSERT_TRUE(promptShows("Enter Filename :"));
  term->typeText("log\r");  // verify off: created without a question
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeText("a");
  ASSERT_TRUE(term->waitForText("MODE: Add", 3)) << term->screen();
  const auto f10 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(10));
  term->typeText("12\t14.2\tcw\t2.4\tw1aw\t");
  term->typeKey(f10);
  term->typeText("3\t7.15\tlsb\t6.0\t\t");
  term->typeKey(f10);
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeText("dc");
  ASSERT_TRUE(term->waitForText("2 Memories used.  Again Y/N?", 3)) << term->screen();
  EXPECT_EQ(term->row(17).substr(0, 50), "            2   03   07.150   6.0   LSB           ");
  EXPECT_EQ(term->row(18).substr(0, 50), "            1   12   14.200   2.4   CW     W1AW   ");
  term->typeText("n");  // back at the menu question
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?"));
  term->typeText("dpc");
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();

  EXPECT_EQ(readFile(dir.path + "/LOG.PMF"), std::string("\x01\x00"
                                                         "12142000CW  2.4W1AW   "
                                                         "\x02\x00"
                                                         "03071500LSB 6.0       ",
                                                         48));
  const std::string printout = readFile(dir.path + "/printer.out");
  EXPECT_EQ(printout.substr(0, 6), "\x0f\n\n\n\r\n");
  EXPECT_NE(printout.find("A.R.S. K1ABC    "), std::string::npos);
  EXPECT_NE(printout.find("FILE: LOG.PMF     \r\n"), std::string::npos);
  EXPECT_NE(printout.find(std::string(22, ' ') + "03   07.150   LSB    6.0    2" +
                          std::string(3 + 7 + 14, ' ') + "12   14.200   CW     2.4    1   W1AW   " +
                          std::string(14, ' ') + "\r\n"),
            std::string::npos)
      << printout;
  EXPECT_NE(printout.find("MEMORIES USED: [ 2]\r\n"), std::string::npos);
  EXPECT_EQ(printout.substr(printout.size() - 4), "\x12\x0c\r\n");
}

// By default a printout is UTF-8 text: the box characters as Unicode, no printer codes, the
// page ended by a form feed; what a Linux spooler prints and an editor shows.
TEST_F(TorvekFixture, APrintoutToAFileIsUtf8Text) {
  printerCodes = "";
  writeSettings("\"K1ABC     \",\".05\",\"8.1 \",0\r\n");
  std::ofstream(dir.path + "/LOG.PMF", std::ios::binary) << std::string(
      "\x01\x00"
      "12142000CW  2.4W1AW   ",
      24);
  start();
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("olog\r");
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeText("dpc");
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();
  const std::string printout = readFile(dir.path + "/printer.out");
  EXPECT_EQ(printout.substr(0, 4), "\n\n\n\n") << printout;
  EXPECT_NE(printout.find("═══"), std::string::npos) << printout;
  EXPECT_NE(printout.find("FILE: LOG.PMF     \n"), std::string::npos) << printout;
  EXPECT_NE(printout.find("12   14.200   CW     2.4    1   W1AW"), std::string::npos);
  EXPECT_EQ(printout.find_first_of("\r\x0f\x12"), std::string::npos);
  EXPECT_EQ(printout.substr(printout.size() - 2), "\f\n");
}

TEST_F(TorvekFixture, AFailingPrinterIsADeviceErrorAndTheFileStaysOpen) {
  writeSettings("\"K1ABC     \",\".05\",\"8.1 \",0\r\n");
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("torvek")},
      std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_PRINTER=|exit 1"}, dir.path);
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("o\r");
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?"));
  term->typeText("dpc");
  ASSERT_TRUE(promptShows("Device/Printer/Paper ERROR!  Press ESC")) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("e");  // the file is still open: the edit dialog says it is empty
  ASSERT_TRUE(promptShows("File empty. Press spacebar.")) << term->screen();
  term->typeText(" ");
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();
}

// A printer that blocks when it is opened (a FIFO nobody reads) is a device error once the
// job's 30 s are up, with the reason beside it, and Esc goes on.
TEST_F(TorvekFixture, APrinterThatNeverTakesTheJobIsADeviceErrorInTime) {
  writeSettings("\"K1ABC     \",\".05\",\"8.1 \",0\r\n");
  const std::string fifo = dir.path + "/lp0";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("torvek")},
      std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_PRINTER=" + fifo}, dir.path);
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("o\r");
  ASSERT_TRUE(promptShows("A)dd D)isp E)dit L)oad O)pen S)ave :?"));
  term->typeText("dpc");
  ASSERT_TRUE(term->waitForText("Device/Printer/Paper ERROR!  Press ESC", 45)) << term->screen();
  EXPECT_TRUE(term->waitForText("FIFO without a reader", 1)) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();
}

// The demo's radio: a save shows how far it is, says what it did (and the backup when it
// replaced a file); Esc stops a load between two records, and says so.
TEST(TorvekDemo, ProgressClosingLinesARefusalAndEscStoppingASaveAndALoad) {
  TempDir dir;
  std::filesystem::copy_file(PARAGON_DEMO_MEMORIES, dir.path + "/radio.txt");
  SimProcess sim(dir.path, {"--memories", dir.path + "/radio.txt"});
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".03\",\"8.1 \",0\r\n";
  VtermSession term({binary("torvek")}, {"PARAGON_PORT=" + sim.link()}, dir.path);
  ASSERT_TRUE(term.waitForText("SELECT:?", 8)) << term.screen();
  // The closing line; the second, over the first file, also names the backup.
  for (const char* closing : {"62 channels read, 21 in use, saved to DEMO.PMF",
                              "saved to DEMO.PMF (the old file is kept as"}) {
    term.typeChar('f', VTERM_MOD_CTRL);
    term.typeText("sdemo\r");
    if (std::string(closing).find("kept as") != std::string::npos) {
      ASSERT_TRUE(term.waitForText("already exists. Overwrite Y/N?", 5)) << term.screen();
      term.typeText("y");
    }
    ASSERT_TRUE(term.waitForText("of 62 · about", 5)) << term.screen();
    EXPECT_TRUE(term.waitForText("Esc stops after this channel", 1));
    ASSERT_TRUE(term.waitForText(closing, 30)) << term.screen();
    term.typeKey(VTERM_KEY_ESCAPE);  // the file menu; the line goes with the key
    ASSERT_TRUE(term.waitForText("SELECT:?", 5)) << term.screen();
    EXPECT_EQ(term.screen().find(closing), std::string::npos) << term.screen();
  }
  // Esc stops a save over the file between two channels: the file stays as it was.
  const std::string saved = readFile(dir.path + "/DEMO.PMF");
  term.typeChar('f', VTERM_MOD_CTRL);
  term.typeText("sdemo\r");
  ASSERT_TRUE(term.waitForText("already exists. Overwrite Y/N?", 5)) << term.screen();
  term.typeText("y");
  ASSERT_TRUE(term.waitForText("channel 02 · 3 of 62", 10)) << term.screen();
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("Stop after this channel Y/N?", 10)) << term.screen();
  term.typeText("y");
  ASSERT_TRUE(term.waitForText("DEMO.PMF is as it was before the save", 10)) << term.screen();
  EXPECT_EQ(readFile(dir.path + "/DEMO.PMF"), saved);
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("SELECT:?", 5)) << term.screen();
  // A refused entry says why.
  term.typeChar('r', VTERM_MOD_CTRL);
  term.typeText("62\r");
  ASSERT_TRUE(term.waitForText("channels are 00 to 61", 5)) << term.screen();
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("SELECT:?", 5)) << term.screen();

  term.typeChar('f', VTERM_MOD_CTRL);
  term.typeText("l");
  ASSERT_TRUE(term.waitForText("Load 21 memories in DEMO.PMF", 5)) << term.screen();
  term.typeText("y");
  ASSERT_TRUE(term.waitForText("record 2 of 21", 10)) << term.screen();
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("Stop after this record Y/N?", 10)) << term.screen();
  term.typeText("y");
  ASSERT_TRUE(term.waitForText("stopped after record", 10)) << term.screen();
  EXPECT_TRUE(term.waitForText("records loaded from DEMO.PMF", 1) ||
              term.waitForText("record loaded from DEMO.PMF", 1))
      << term.screen();
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("SELECT:?", 5)) << term.screen();
  term.typeText("q");
  EXPECT_EQ(term.waitExit(5), 0);
}

TEST_F(TorvekFixture, SaveEditLoadIntoAFreshRadioAndSaveAgain) {
  writeSettings("\"W1AW      \",\".01\",\"8.1 \",0\r\n");
  std::ofstream(dir.path + "/first.txt") << "00 00.500.00 AM   6.0 free \"LOW    \"\n"
                                            "07 14.230.00 USB  2.4 free \"CQ DX  \"\n"
                                            "12 07.040.00 RTTY .25 locked \"NET 1  \"\n"
                                            "61 28.999.00 CW   .50 free \"       \"\n";
  sim.stop();
  SimProcess first(dir.path, {"--memories", dir.path + "/first.txt"});
  const std::string menu = "A)dd D)isp E)dit L)oad O)pen S)ave :?";
  const auto f10 = static_cast<VTermKey>(VTERM_KEY_FUNCTION(10));
  start(first.link());
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  ASSERT_TRUE(promptShows(menu));
  term->typeText("s");
  ASSERT_TRUE(promptShows("Enter Filename :")) << term->screen();
  term->typeText("mine\r");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(15).find(menu) != std::string::npos; }, 20))
      << term->screen();
  const std::string saved = readFile(dir.path + "/MINE.PMF");
  ASSERT_EQ(saved.size(), 4u * 24) << term->screen();
  EXPECT_EQ(saved.substr(24, 24), std::string("\x02\x00"
                                              "07142300USB 2.4CQ DX  ",
                                              24));
  term->typeText("e1\r\t\t\t\tk1abc\t");  // a new tag for record 1, channel 00
  term->typeKey(f10);
  term->typeText("0\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();
  const std::string edited = readFile(dir.path + "/MINE.PMF");
  EXPECT_EQ(edited.substr(0, 24), std::string("\x01\x00"
                                              "00005000AM  6.0K1ABC  ",
                                              24));

  std::filesystem::create_directory(dir.path + "/fresh");
  SimProcess fresh(dir.path + "/fresh");
  start(fresh.link());
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("omine\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("l");
  ASSERT_TRUE(promptShows("Load 4 memories in MINE.PMF     Y/N?")) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(15).find(menu) != std::string::npos; }, 20))
      << term->screen();
  EXPECT_NE(term->screen().find("V verifies them against the radio"), std::string::npos);
  EXPECT_NE(term->row(23).find("V)erify radio  U)pdate radio"), std::string::npos);
  term->typeText("v");  // the fresh radio holds what was loaded
  ASSERT_TRUE(term->waitForText("4 of 4 channels as in MINE.PMF", 20)) << term->screen();
  term->typeText("u");
  ASSERT_TRUE(term->waitForText("Update the radio from MINE.PMF Y/N?", 5)) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(term->waitForText("4 of 4 channels as in MINE.PMF: nothing sent", 20))
      << term->screen();
  term->typeText("sagain\r");
  ASSERT_TRUE(term->waitUntil(
      [&] { return term->row(15).find("Reading memory channel") != std::string::npos; }, 5));
  ASSERT_TRUE(term->waitUntil([&] { return term->row(15).find(menu) != std::string::npos; }, 20))
      << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows("SELECT:?"));
  quit();
  EXPECT_EQ(readFile(dir.path + "/AGAIN.PMF"), edited);
}

// A trace into the terminal the console draws on is refused with the reason, before the screen
// is taken.
TEST_F(TorvekFixture, ATraceIntoItsOwnTerminalIsRefused) {
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("torvek")},
      std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_TRACE=/dev/tty"}, dir.path);
  EXPECT_EQ(term->waitExit(5), 1);
  EXPECT_NE(term->screen().find("PARAGON_TRACE names a terminal"), std::string::npos)
      << term->screen();
}

TEST_F(TorvekFixture, TheSerialTraceShowsACommandAndAStatusExchangeLineForLine) {
  writeSettings("\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  const std::string trace = dir.path + "/trace.txt";
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("torvek")},
      std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_TRACE=" + trace}, dir.path);
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeText("l");  // LSB: the radio receives "N"
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(2).find("│ LSB │") != std::string::npos; }, 3));
  quit();
  std::vector<std::string> lines;
  std::istringstream in(readFile(trace));
  for (std::string line; std::getline(in, line);) {
    ASSERT_GT(line.size(), 24u) << line;
    EXPECT_EQ(line[4], '-');
    EXPECT_EQ(line[19], '.');  // the time to the millisecond
    lines.push_back(line.substr(24));
  }
  ASSERT_EQ(lines.size(), 6u) << readFile(trace);
  // The dump up to its five clock bytes: 14.250.00, the mode (USB 04, then LSB 08), filter
  // 2.4, VFO A, no channel (63), step 0, offset +00.60, a blank tag.
  const auto dump = [](const std::string& mode) {
    return "read \\x01\\x04\\x02\\x05\\x00\\x00\\x00\\x" + mode +
           "@\\x08\\x00c\\x00\\x00\\x00\\x00\\x06\\x00       ";
  };
  EXPECT_EQ(lines[0], "sent \\\\\\r");
  EXPECT_EQ(lines[1].substr(0, dump("04").size()), dump("04"));
  // The CLEAR after the first panel, which ends any entry a stopped program left.
  EXPECT_EQ(lines[2], "sent =\\r");
  lines.erase(lines.begin() + 2);
  EXPECT_EQ(lines[2], "sent N\\r");
  EXPECT_EQ(lines[3], "sent \\\\\\r");
  EXPECT_EQ(lines[4].substr(0, dump("08").size()), dump("08"));
}

// Over a line that loses one key in 13, then in 29: the save writes only what its dumps showed
// and names the channels it could not read, and the erase leaves only channels its words name.
// The simulator's own memory file is the truth.
TEST_F(TorvekFixture, ASaveAndAnEraseOverALineThatLosesKeysSayWhatTheRadioHolds) {
  writeSettings("\"K1ABC     \",\".02\",\"8.1 \",0\r\n");
  for (const int every : {13, 29}) {
    const std::string radioDir = dir.path + "/radio" + std::to_string(every);
    std::filesystem::create_directory(radioDir);
    std::string radio;
    for (int ch = 1; ch < 62; ch += 3)
      radio += (ch < 10 ? "0" : "") + std::to_string(ch) + " 14.0" + std::to_string(10 + ch) +
               ".00 USB  2.4 " + (ch == 22 ? "locked" : "free") + " \"CH " +
               std::to_string(10 + ch) + "  \"\n";
    std::ofstream(radioDir + "/memories.txt") << radio;
    SimProcess lossy(radioDir, {"--memories", radioDir + "/memories.txt"});
    start(lossy.link());
    ASSERT_TRUE(panelShown()) << term->screen();
    lossy.control("lose every " + std::to_string(every));
    const std::string name = "L" + std::to_string(every);
    term->typeChar('f', VTERM_MOD_CTRL);
    term->typeText("s" + name + "\r");
    // The closing words, read whole (a page of their own when they are long).
    const auto words = [&](const std::string& end) {
      EXPECT_TRUE(term->waitUntil(
          [&] {
            const std::string screen = term->screen();
            return screen.find(end) != std::string::npos ||
                   screen.find("Press spacebar") != std::string::npos;
          },
          120))
          << term->screen();
      std::string said = term->screen();
      if (said.find("Press spacebar") != std::string::npos) term->typeText(" ");
      return said;
    };
    const std::string saved = words("saved to " + name + ".PMF");
    std::map<int, std::string> truth;
    {
      std::istringstream lines(readFile(radioDir + "/memories.txt"));
      for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] != '#') truth[std::stoi(line.substr(0, 2))] = line;
    }
    const std::string file = readFile(dir.path + "/" + name + ".PMF");
    std::set<int> inFile;
    for (std::size_t at = 0; at + 24 <= file.size(); at += 24) {
      const int ch = std::stoi(file.substr(at + 2, 2));
      EXPECT_TRUE(inFile.insert(ch).second) << every << ": channel " << ch << " twice";
      ASSERT_TRUE(truth.count(ch)) << every << ": channel " << ch << " is empty in the radio";
      const std::string& t = truth[ch];  // "04 14.014.00 USB  2.4 free "CH 14  ""
      EXPECT_EQ(file.substr(at + 4, 6), t.substr(3, 2) + t.substr(6, 3) + t.substr(10, 1))
          << every << ": channel " << ch;
      EXPECT_EQ(file.substr(at + 17, 7), t.substr(t.find('"') + 1, 7)) << every << ": " << ch;
    }
    for (const auto& [ch, line] : truth)
      if (!inFile.count(ch)) {
        const std::string two = line.substr(0, 2);
        EXPECT_NE(saved.find("could not be read"), std::string::npos) << saved;
        EXPECT_NE(saved.find(two), std::string::npos) << every << ": " << two << "\n" << saved;
      }
    term->typeKey(VTERM_KEY_ESCAPE);  // out of the file menu
    ASSERT_TRUE(panelShown()) << term->screen();
    term->typeChar('z', VTERM_MOD_CTRL);
    term->typeText("yy");
    const std::string erased = words(" erased");
    lossy.control("normal");
    quit();
    lossy.stop();
    std::istringstream left(readFile(radioDir + "/memories.txt"));
    for (std::string line; std::getline(left, line);) {
      if (line.empty() || line[0] == '#') continue;
      // (its lock aside: a lost "X" makes the erase's "D" lock a channel, with its memory)
      const auto unlocked = [](std::string l) {
        for (const char* lock : {" locked ", " free "})
          if (const auto at = l.find(lock); at != std::string::npos)
            l.replace(at, std::strlen(lock), " ");
        return l;
      };
      EXPECT_EQ(unlocked(line), unlocked(truth[std::stoi(line.substr(0, 2))]))
          << every << ": changed, not erased";
      EXPECT_NE(erased.find(line.substr(0, 2)), std::string::npos)
          << every << ": " << line << " left without a word\n"
          << erased;
    }
  }
}

}  // namespace
}  // namespace paragon::e2e
