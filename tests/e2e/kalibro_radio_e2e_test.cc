// kalibro --radio against the real paragon-sim that loses a key coming too soon: the advice,
// the radio left as it was, and a save at the advised delay that reads every channel exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"

namespace paragon::e2e {
namespace {

// The advised delay printed ("Advised fast delay, half as long again: 0.18 s.").
double advised(const std::string& screen) {
  const std::string mark = "half as long again: ";
  const auto at = screen.find(mark);
  return at == std::string::npos ? -1 : std::stod(screen.substr(at + mark.size()));
}

void settings(const std::string& dir, const std::string& fast) {
  std::ofstream(dir + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\"" << fast << "\",\"8.1 \",0\r\n";
}

TEST(KalibroRadio, TheAdviceFollowsTheRadioAndASaveAtItReadsEveryChannel) {
  TempDir dir;
  std::filesystem::copy_file(PARAGON_DEMO_MEMORIES, dir.path + "/radio.txt");
  const std::string memories = readFile(dir.path + "/radio.txt");
  SimProcess sim(dir.path, {"--memories", dir.path + "/radio.txt", "--key-time", "0.12", "--log",
                            dir.path + "/sim.log"});
  settings(dir.path, ".25");
  {
    VtermSession term({binary("kalibro"), "--radio"}, {"PARAGON_PORT=" + sim.link()}, dir.path);
    ASSERT_TRUE(term.waitForText("into PARAGON.USR, the rest kept, Y/N?", 90)) << term.screen();
    const double advice = advised(term.screen());
    EXPECT_GE(advice, 0.18) << term.screen();
    EXPECT_LE(advice, 0.25) << term.screen();
    // Where it stops depends on the line's timing at the edge (0.12 s passes or just fails).
    EXPECT_NE(term.screen().find("fails, the "), std::string::npos) << term.screen();
    EXPECT_NE(term.screen().find("The voice delay stays"), std::string::npos);
    term.typeText("y");
    ASSERT_EQ(term.waitExit(5), 0) << term.screen();
    std::ostringstream text;
    text << "\"W1AW      \",\"" << (advice < 1 ? "." : "") << std::lround(advice * 100)
         << "\",\"8.1 \",0\r\n";
    EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), text.str());
  }
  EXPECT_EQ(readFile(dir.path + "/radio.txt"), memories);  // no memory touched
  EXPECT_NE(readFile(dir.path + "/sim.log").find("(lost: 0.1"), std::string::npos);

  // A save at the advised delay, keys still lost below 0.12 s: every channel arrives.
  VtermSession term({binary("torvek")}, {"PARAGON_PORT=" + sim.link()}, dir.path);
  ASSERT_TRUE(term.waitForText("SELECT:?", 8)) << term.screen();
  EXPECT_NE(term.row(2).find("VFO A"), std::string::npos) << term.screen();  // as before
  term.typeChar('f', VTERM_MOD_CTRL);
  term.typeText("ssaved\r");
  ASSERT_TRUE(term.waitForText("62 channels read, 21 in use, saved to SAVED.PMF", 90))
      << term.screen();
  term.typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(term.waitForText("SELECT:?", 5));
  term.typeText("q");
  ASSERT_EQ(term.waitExit(5), 0);
  // Each memory of the radio, as the saved file lists it.
  FILE* p =
      popen(("'" + binary("paragon-pmf") + "' list '" + dir.path + "/SAVED.PMF'").c_str(), "r");
  std::string listing;
  char buf[512];
  for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) listing.append(buf, n);
  pclose(p);
  std::istringstream lines(memories);
  int checked = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // "15 14.074.00 USB  2.4 free   "FT8 20 "": the channel, and the frequency to 100 Hz.
    const std::string channel = line.substr(0, 2), f = line.substr(3, 9);
    std::string shown = channel + "    ";
    shown += f.substr(0, 2) + ".";
    shown += f.substr(3, 3) + f.substr(7, 1);
    EXPECT_NE(listing.find(shown), std::string::npos) << line << "\n" << listing;
    ++checked;
  }
  EXPECT_EQ(checked, 21);
}

// A radio that takes every key: the advice comes from the shortest pause tried.
TEST(KalibroRadio, ARadioThatTakesEveryKeyIsAdvisedFromTheShortestPause) {
  TempDir dir;
  SimProcess sim(dir.path, {"--key-time", "0"});
  settings(dir.path, ".1");
  VtermSession term({binary("kalibro"), "--radio"}, {"PARAGON_PORT=" + sim.link()}, dir.path);
  ASSERT_TRUE(term.waitForText("Y/N?", 60)) << term.screen();
  EXPECT_NE(term.screen().find("The shortest pause that passed: 0.050 s"), std::string::npos)
      << term.screen();
  EXPECT_DOUBLE_EQ(advised(term.screen()), 0.08);
  term.typeText("n");
  ASSERT_EQ(term.waitExit(5), 0);
  EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), "\"W1AW      \",\".1\",\"8.1 \",0\r\n");
}

// A stop signal in the middle of the search puts the VFO and the display back as Esc does.
TEST(KalibroRadio, AStopSignalPutsTheRadioBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
    TempDir dir;
    SimProcess sim(dir.path, {"--key-time", "0"});
    settings(dir.path, ".1");
    VtermSession term({binary("kalibro"), "--radio"}, {"PARAGON_PORT=" + sim.link()}, dir.path);
    ASSERT_TRUE(term.waitForText("5 of 20 dumps", 30)) << term.screen();
    kill(term.pid(), sig);
    EXPECT_EQ(term.waitExit(10), 128 + sig) << sig;
    // The console's panel shows the radio as it was: VFO A, the tag display.
    VtermSession panel({binary("torvek")}, {"PARAGON_PORT=" + sim.link()}, dir.path);
    ASSERT_TRUE(panel.waitForText("SELECT:?", 8)) << panel.screen();
    EXPECT_NE(panel.row(2).find("VFO A"), std::string::npos) << sig << "\n" << panel.screen();
    EXPECT_NE(panel.row(2).find("TAG"), std::string::npos) << sig << "\n" << panel.screen();
    panel.typeText("q");
    EXPECT_EQ(panel.waitExit(5), 0);
  }
}

}  // namespace
}  // namespace paragon::e2e
