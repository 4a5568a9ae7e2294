// The real veltran and kalibro binaries in a real terminal emulator, veltran against the real
// paragon-sim.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "support/expected_calibration.h"
#include "support/expected_menu.h"

namespace paragon::e2e {
namespace {

struct VeltranFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<VtermSession> term;
  const std::string menu = "CHOOSE: ?";

  void start(const std::vector<std::string>& simArgs = {}) {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
        << "\"K1ABC     \",\".02\",\"8.1 \",0\r\n";
    sim = std::make_unique<SimProcess>(dir.path, simArgs);
    term = std::make_unique<VtermSession>(
        std::vector<std::string>{binary("veltran")},
        std::vector<std::string>{"PARAGON_PORT=" + sim->link(),
                                 "PARAGON_PRINTER=" + dir.path + "/printer.out",
                                 "PARAGON_PRINTER_CODES=cp437"},
        dir.path);
  }
  bool promptShows(const std::string& text, double seconds = 3) {
    return term->waitUntil([&] { return term->row(12).find(text) != std::string::npos; }, seconds);
  }
  // U, answered Y; and Y to the channels it would send, when its check finds some.
  void update() {
    term->typeText("u");
    ASSERT_TRUE(promptShows("Update the radio from ")) << term->screen();
    term->typeText("y");
    if (promptShows("differ", 30) && promptShows("Y/N?", 1)) term->typeText("y");
  }
  void quit() {
    term->typeText("q");
    ASSERT_EQ(term->waitExit(5), 0) << term->screen();
    EXPECT_EQ(term->screen().find("CHOOSE"), std::string::npos);
    EXPECT_TRUE(term->cursorVisible());
  }
};

TEST_F(VeltranFixture, MenuConnectAddDisplayPrintSaveAndLoad) {
  std::ofstream(dir.path + "/memories.txt") << "05 07.040.00 CW   .50 free \"QRP    \"\n"
                                               "09 21.300.00 USB  2.4 free \"       \"\n";
  start({"--memories", dir.path + "/memories.txt"});
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  const auto screen = testing::utilityMenu("K1ABC", false);
  for (int r = 1; r <= 11; ++r)
    EXPECT_EQ(term->row(r), screen[static_cast<std::size_t>(r - 1)]) << r;
  EXPECT_EQ(term->cell(2, 6).foreground, 11);  // yellow: bright brown
  EXPECT_EQ(term->cell(24, 1).foreground, 11);

  term->typeText("c");  // verify off: connected at once
  ASSERT_TRUE(
      term->waitUntil([&] { return term->row(2).find("VFO A│ USB") != std::string::npos; }, 3))
      << term->screen();
  EXPECT_NE(term->row(4).find("A-14.250.00"), std::string::npos) << term->row(4);
  term->typeText("c");
  ASSERT_TRUE(promptShows("PARAGON serial port is connected.")) << term->screen();
  ASSERT_TRUE(promptShows(menu));

  term->typeText("olog\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("a");
  ASSERT_TRUE(term->waitForText("Mode: Add", 3)) << term->screen();
  term->typeText("12\t14.2\tcw\t2.4\tw1aw\t");
  term->typeKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)));
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  EXPECT_EQ(readFile(dir.path + "/LOG.PMF"), std::string("\x01\x00"
                                                         "12142000CW  2.4W1AW   ",
                                                         24));

  term->typeText("dc");
  ASSERT_TRUE(term->waitForText("1 Memories used.  Again Y/N?", 3)) << term->screen();
  EXPECT_NE(term->row(13).find(" 1   12   14.200   2.4   CW     W1AW"), std::string::npos)
      << term->row(13);
  term->typeText("n");
  ASSERT_TRUE(promptShows(menu));
  term->typeText("dp");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  const std::string printout = readFile(dir.path + "/printer.out");
  EXPECT_NE(printout.find("A.R.S. K1ABC    "), std::string::npos);
  EXPECT_NE(printout.find("FILE: LOG.PMF     \r\n"), std::string::npos);

  term->typeText("s\r");  // all channels into PARAGON.PMF, which becomes the open file
  ASSERT_TRUE(promptShows("Reading memory channel [", 3)) << term->screen();
  ASSERT_TRUE(promptShows(menu, 20)) << term->screen();
  EXPECT_EQ(readFile(dir.path + "/PARAGON.PMF"), std::string("\x01\x00"
                                                             "05070400CW  .50QRP    "
                                                             "\x02\x00"
                                                             "09213000USB 2.4       ",
                                                             48));
  term->typeText("olog\rl");
  ASSERT_TRUE(promptShows("Load 1 memories in LOG.PMF      Y/N?")) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(promptShows("Loading record [ 1], Memory channel [12]", 5)) << term->screen();
  ASSERT_TRUE(promptShows(menu, 10)) << term->screen();
  quit();
  sim->stop();
  EXPECT_NE(readFile(dir.path + "/memories.txt").find("12 14.200.00 CW   2.4 free \"W1AW   \""),
            std::string::npos)
      << readFile(dir.path + "/memories.txt");
}

// A load over a line that loses keys leaves channels that differ from the file: verify names
// them, update sends them again until they are as in the file, and a second update sends
// nothing but the reading. A locked channel is named as a store not taken twice, and left as it
// is.
TEST_F(VeltranFixture, VerifyAndUpdateOverALineThatLosesKeys) {
  std::ofstream(dir.path + "/memories.txt") << "04 03.750.00 LSB  2.4 locked \"80 NET \"\n";
  std::string records;
  // Each record as the file holds it: number, channel, MHz, kHz to the 100 Hz, mode, filter, tag.
  const char* fields[][5] = {{"01", "14", "2300", "USB 2.4", "CQ DX  "},
                             {"02", "07", "0405", "CW  .50", "QRP    "},
                             {"03", "21", "3000", "USB 2.4", "TEN    "},
                             {"04", "03", "7000", "LSB 2.4", "NEW    "}};
  for (int n = 1; n <= 4; ++n) {
    const auto& f = fields[n - 1];
    records += std::string(1, char(n)) + '\0' + f[0] + f[1] + f[2] + f[3] + f[4];
  }
  std::ofstream(dir.path + "/CHECK.PMF", std::ios::binary) << records;
  start({"--memories", dir.path + "/memories.txt"});
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  EXPECT_NE(term->row(23).find("V)erify radio  U)pdate radio"), std::string::npos);
  term->typeText("c");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("VFO A") != std::string::npos; }, 3));
  term->typeText("ocheck\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  sim->control("lose every 9");
  term->typeText("ly");
  ASSERT_TRUE(promptShows(menu, 20)) << term->screen();
  sim->control("normal");
  term->typeText("v");
  ASSERT_TRUE(promptShows("P)rinter or C)onsole ?", 20)) << term->screen();
  term->typeText("c");  // the channels that differ, a page at a time
  ASSERT_TRUE(term->waitForText("channels differ.  Press spacebar", 5)) << term->screen();
  EXPECT_NE(term->screen().find("channel 04: frequency 03.7000 in the file, 03.7500 in the radio"),
            std::string::npos)
      << term->screen();
  term->typeText(" ");
  ASSERT_TRUE(term->waitForText("channels differ from CHECK.PMF", 5)) << term->screen();
  sim->control("lose every 40");  // an update over the bad line, then one over a good line
  update();
  ASSERT_TRUE(term->waitForText("channels differed:", 30)) << term->screen();
  sim->control("normal");
  update();
  ASSERT_TRUE(term->waitForText("did not take the store", 30)) << term->screen();
  term->typeText("v");
  ASSERT_TRUE(promptShows("P)rinter or C)onsole ?", 20)) << term->screen();
  term->typeText("c");
  ASSERT_TRUE(term->waitForText("1 channel differs.  Press spacebar", 5)) << term->screen();
  term->typeText(" ");
  ASSERT_TRUE(term->waitForText("1 of 4 channels differ from CHECK.PMF: channel 04", 5))
      << term->screen();
  update();
  ASSERT_TRUE(
      term->waitForText("1 of 4 channels differed: 0 verified; channel 04 did not take", 20))
      << term->screen();
  quit();
  sim->stop();
  const std::string radio = readFile(dir.path + "/memories.txt");
  EXPECT_NE(radio.find("01 14.230.00 USB  2.4 free \"CQ DX  \""), std::string::npos) << radio;
  EXPECT_NE(radio.find("02 07.040.50 CW   .50 free \"QRP    \""), std::string::npos) << radio;
  EXPECT_NE(radio.find("03 21.300.00 USB  2.4 free \"TEN    \""), std::string::npos) << radio;
  EXPECT_NE(radio.find("04 03.750.00 LSB  2.4 locked \"80 NET \""), std::string::npos) << radio;
}

// Over a line that loses one key in forty: a load and an update name only the channel that is
// truly locked and leave the radio as the file, with a snapshot of what the load changed, which
// a load puts back; an erase over a worse line locks nothing, and keeps only the locked channel.
TEST_F(VeltranFixture, LostKeysAreNotLocksAndASnapshotPutsTheRadioBack) {
  std::string radio = "04 03.750.00 LSB  2.4 locked \"80 NET \"\n";
  for (int ch = 10; ch < 16; ++ch)
    radio += std::to_string(ch) + " 07.0" + std::to_string(ch) + ".00 CW   .50 free \"OLD" +
             std::to_string(ch) + "  \"\n";
  std::ofstream(dir.path + "/memories.txt") << radio;
  std::string records;
  for (int n = 1; n <= 8; ++n) {
    const int ch = n == 1 ? 4 : 8 + n;  // 04, then 10 to 16
    const std::string c = (ch < 10 ? "0" : "") + std::to_string(ch);
    records += std::string(1, char(n)) + '\0' + c + "14" + std::to_string(1000 + n * 10);
    records += "USB 2.4NEW" + c + "  ";
  }
  std::ofstream(dir.path + "/NEW.PMF", std::ios::binary) << records;
  start({"--memories", dir.path + "/memories.txt"});
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("c");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("VFO A") != std::string::npos; }, 3));
  term->typeText("onew\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  sim->control("lose every 40");
  term->typeText("ly");
  ASSERT_TRUE(term->waitForText("loaded from NEW.PMF", 90)) << term->screen();
  EXPECT_NE(term->screen().find("channels before the load are in"), std::string::npos)
      << term->screen();
  std::string snapshot;
  for (const auto& e : std::filesystem::directory_iterator(dir.path))
    if (e.path().filename().string().rfind('B', 0) == 0) snapshot = e.path().filename().string();
  ASSERT_EQ(snapshot.size(), 12u) << snapshot;
  EXPECT_NE(term->screen().find(snapshot), std::string::npos) << term->screen();
  EXPECT_EQ(std::filesystem::file_size(dir.path + "/" + snapshot), 7u * 24) << snapshot;
  update();  // over the same line: what a lost key left different is sent again
  ASSERT_TRUE(term->waitForText("channels differed:", 60)) << term->screen();
  EXPECT_NE(term->screen().find("channel 04 did not take the store twice"), std::string::npos)
      << term->screen();
  EXPECT_EQ(term->screen().find("still differs"), std::string::npos) << term->screen();
  sim->control("normal");
  term->typeText("v");  // the radio as the file, but for the locked channel
  ASSERT_TRUE(promptShows("P)rinter or C)onsole ?", 30)) << term->screen();
  term->typeText("c");
  ASSERT_TRUE(term->waitForText("1 channel differs.  Press spacebar", 5)) << term->screen();
  term->typeText(" ");
  ASSERT_TRUE(promptShows(menu, 5)) << term->screen();
  // The snapshot loaded: the channels as they were.
  term->typeText("o" + snapshot.substr(0, 8) + "\r");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("ly");
  // The locked channel takes nothing; channel 16, empty before, is offered its erase.
  ASSERT_TRUE(promptShows("channel 16 was empty before: erase it Y/N?", 60)) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(term->waitForText("6 of 7 records loaded from " + snapshot, 30)) << term->screen();
  ASSERT_TRUE(term->waitForText("channel 16 was empty before:", 5)) << term->screen();
  // Words past the notice's rows are a page read to its end.
  if (term->screen().find("Press spacebar") != std::string::npos) term->typeText(" ");
  ASSERT_TRUE(promptShows(menu, 5)) << term->screen();
  // An erase over the bad line.
  sim->control("lose every 12");
  term->typeChar('z', VTERM_MOD_CTRL);
  term->typeText("yy");
  ASSERT_TRUE(term->waitForText("channels in use erased", 120)) << term->screen();
  const std::string words = term->screen();
  EXPECT_NE(words.find("04"), std::string::npos) << words;
  EXPECT_NE(words.find("still hold"), std::string::npos) << words;
  sim->control("normal");
  quit();
  sim->stop();
  const std::string after = readFile(dir.path + "/memories.txt");
  // The locked channel holds its memory, and every channel the erase left is one its closing
  // words name (a lost "X" makes its "D" lock one).
  EXPECT_NE(after.find("04 03.750.00 LSB  2.4 locked"), std::string::npos) << after;
  std::istringstream lines(after);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#' || line.rfind("04 ", 0) == 0) continue;
    EXPECT_NE(words.find(line.substr(0, 2)), std::string::npos) << line << "\n" << words;
  }
}

TEST_F(VeltranFixture, AMissingPortIsAnErrorAndTheMenuGoesOn) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"K1ABC     \",\".02\",\"8.1 \",0\r\n";
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("veltran")},
      std::vector<std::string>{"PARAGON_PORT=" + dir.path + "/no-such-port"}, dir.path);
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("c");
  ASSERT_TRUE(promptShows("ERROR: Press spacebar . . .")) << term->screen();
  term->typeText(" ");
  ASSERT_TRUE(promptShows(menu));
  term->typeText("s");
  ASSERT_TRUE(promptShows("PARAGON not connected . . .")) << term->screen();
  ASSERT_TRUE(promptShows(menu));
  quit();
}

// A fast delay of 9.9 in the file ends nothing: the entry screen shows the file's values and
// the reason, and the menu follows once they are corrected; --setup shows the values in use.
TEST_F(VeltranFixture, SettingsBeyondTheLimitsAndSetupBringTheEntryScreen) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"K1ABC     \",\"9.9\",\"8.1 \",0\r\n";
  term = std::make_unique<VtermSession>(std::vector<std::string>{binary("veltran")},
                                        std::vector<std::string>{}, dir.path);
  ASSERT_TRUE(term->waitForText("the fast delay of 9.9 seconds is outside 0 to 5", 5))
      << term->screen();
  EXPECT_NE(term->row(11).find("K1ABC"), std::string::npos) << term->screen();
  EXPECT_NE(term->row(12).find("9.9"), std::string::npos) << term->screen();
  term->typeText("\r.05\r\r\r");
  ASSERT_TRUE(term->waitForText("Y/N or eXit ?", 3)) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  quit();
  EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), "\"K1ABC     \",\".05\",\"8.1 \",0\r\n");

  term = std::make_unique<VtermSession>(std::vector<std::string>{binary("veltran"), "--setup"},
                                        std::vector<std::string>{}, dir.path);
  ASSERT_TRUE(term->waitForText("PARAGON * User Data Entry *", 5)) << term->screen();
  EXPECT_NE(term->row(12).find(".05"), std::string::npos) << term->screen();
  term->typeText("w1aw\r\r\r\r");
  ASSERT_TRUE(term->waitForText("Y/N or eXit ?", 3)) << term->screen();
  term->typeText("y");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  quit();
  EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), "\"W1AW      \",\".05\",\"8.1 \",0\r\n");
}

TEST(Kalibro, ItsLinesStayInTheTerminal) {
  TempDir dir;
  VtermSession term({binary("kalibro")}, {}, dir.path);
  ASSERT_EQ(term.waitExit(40), 0) << term.screen();
  term.pump(0.2);
  const std::vector<std::string>& expected = testing::expectedCalibrationScreen();
  // The figures are measured on the clock's ticks (1/18.2 s): a machine under load may show a
  // pause a tenth longer, so they are compared to within that; the texts exactly.
  for (int r = 1; r <= 17; ++r) {
    std::string row = term.row(r);
    row.erase(row.find_last_not_of(' ') + 1);
    const std::string& want = expected[static_cast<std::size_t>(r - 1)];
    const auto equals = want.rfind("= ");
    if (equals == std::string::npos || row.size() <= equals) {
      EXPECT_EQ(row, want) << r;
      continue;
    }
    EXPECT_EQ(row.substr(0, equals + 2), want.substr(0, equals + 2)) << r;
    EXPECT_NEAR(std::stod(row.substr(equals + 2)), std::stod(want.substr(equals + 2)), 0.11) << row;
  }
}

TEST_F(VeltranFixture, AFullDiskWhileSavingIsAnErrorAndTheMenuGoesOn) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"K1ABC     \",\".02\",\"8.1 \",0\r\n";
  std::ofstream(dir.path + "/memories.txt") << "05 07.040.00 CW   .50 free \"QRP    \"\n";
  sim = std::make_unique<SimProcess>(
      dir.path, std::vector<std::string>{"--memories", dir.path + "/memories.txt"});
  // A file-size limit of nothing: the first record written meets it, as a full disk would.
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{"/bin/bash", "-c", "ulimit -f 0; exec " + binary("veltran")},
      std::vector<std::string>{"PARAGON_PORT=" + sim->link()}, dir.path);
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  term->typeText("cs\r");
  ASSERT_TRUE(promptShows("ERROR: Press spacebar . . .", 10)) << term->screen();
  EXPECT_NE(term->screen().find("PARAGON.PMF: disk full"), std::string::npos) << term->screen();
  term->typeText(" ");
  ASSERT_TRUE(promptShows(menu)) << term->screen();
  EXPECT_NE(term->row(2).find("VFO A"), std::string::npos);  // still connected
  EXPECT_EQ(readFile(dir.path + "/PARAGON.PMF"), "");        // no part of a record
  term->typeText("s");  // the connection is as it was: the save asks for a name again
  ASSERT_TRUE(promptShows("Enter Filename")) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(promptShows(menu));
  quit();
}

}  // namespace
}  // namespace paragon::e2e
