// The real torvek against faults from outside: signals, a file-size limit, a port that goes
// away and comes back, a second program on the port, keys typed while it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"

namespace paragon::e2e {
namespace {

struct FaultFixture : ::testing::Test {
  TempDir dir;
  std::unique_ptr<SimProcess> sim = std::make_unique<SimProcess>(dir.path);
  std::unique_ptr<VtermSession> term;

  FaultFixture() {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
        << "\"W1AW      \",\".05\",\"8.1 \",0\r\n";
  }
  void start(const std::string& shellBefore = "", const std::string& shellAfter = "") {
    const std::string command = shellBefore + binary("torvek") + shellAfter;
    term = std::make_unique<VtermSession>(std::vector<std::string>{"/bin/bash", "-c", command},
                                          std::vector<std::string>{"PARAGON_PORT=" + sim->link()},
                                          dir.path);
  }
  bool shows(const std::string& text, double seconds = 5) {
    return term->waitForText(text, seconds);
  }
  bool panelShown() { return consolePanelShown(*term); }
  // Ctrl-F S: a save over the existing file of that name, answered Y to the overwrite question.
  bool saveOver(const std::string& name) {
    term->typeChar('f', VTERM_MOD_CTRL);
    term->typeText("s" + name + "\r");
    if (!shows("already exists. Overwrite Y/N?")) return false;
    term->typeText("y");
    return true;
  }
  // The terminal as the shell had it: line mode, echo, the cursor shown, the main screen.
  void expectRestored() {
    termios t{};
    ASSERT_EQ(tcgetattr(term->master(), &t), 0);
    EXPECT_TRUE(t.c_lflag & ECHO);
    EXPECT_TRUE(t.c_lflag & ICANON);
    EXPECT_TRUE(term->cursorVisible());
    EXPECT_EQ(term->screen().find("SELECT:?"), std::string::npos) << term->screen();
  }
};

TEST_F(FaultFixture, EverySignalThatEndsTheConsoleRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU}) {
    start("exec ");
    ASSERT_TRUE(panelShown()) << term->screen();
    kill(term->pid(), sig);
    EXPECT_EQ(term->waitExit(5), 128 + sig) << sig;
    term->pump(0.2);
    expectRestored();
  }
}

TEST_F(FaultFixture, AFileSizeLimitIsTheDiskFullErrorWithNoPartOfARecord) {
  start("ulimit -f 0; exec ");
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeChar('f', VTERM_MOD_CTRL);
  term->typeText("olog\r");
  ASSERT_TRUE(shows("A)dd D)isp E)dit L)oad O)pen S)ave :?")) << term->screen();
  term->typeText("a");
  ASSERT_TRUE(shows("MODE: Add")) << term->screen();
  term->typeText("12\t14.2\tcw\t2.4\tw1aw\t");
  term->typeKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10)));
  EXPECT_EQ(term->waitExit(5), 1) << term->screen();
  term->pump(0.2);
  expectRestored();
  EXPECT_NE(term->screen().find("FATAL ERROR OM ! ! ! 61"), std::string::npos) << term->screen();
  EXPECT_NE(term->screen().find("LOG.PMF: disk full"), std::string::npos) << term->screen();
  EXPECT_EQ(std::filesystem::file_size(dir.path + "/LOG.PMF"), 0u);
}

// SIGTERM in the middle of a save that replaces a file, twice over: the file and its backup
// are exactly as they were, and no temporary file is left in the folder.
TEST_F(FaultFixture, ASignalDuringASaveLeavesTheFileItWouldReplace) {
  sim->stop();
  std::ofstream(dir.path + "/radio.txt") << "01 07.040.00 CW   .50 free \"A      \"\n"
                                            "02 07.050.00 CW   .50 free \"B      \"\n"
                                            "03 07.060.00 CW   .50 free \"C      \"\n"
                                            "40 14.060.00 CW   .50 free \"D      \"\n";
  sim = std::make_unique<SimProcess>(
      dir.path, std::vector<std::string>{"--memories", dir.path + "/radio.txt"});
  const std::string old(24, 'x'), backup(48, 'b');
  std::ofstream(dir.path + "/MINE.PMF", std::ios::binary) << old;
  std::ofstream(dir.path + "/MINE.BAK", std::ios::binary) << backup;
  for (int attempt = 1; attempt <= 2; ++attempt) {
    start("exec ");
    ASSERT_TRUE(panelShown()) << term->screen();
    ASSERT_TRUE(saveOver("mine"));
    ASSERT_TRUE(
        term->waitUntil([&] { return term->row(15).find("[10]") != std::string::npos; }, 10))
        << term->screen();
    kill(term->pid(), SIGTERM);
    EXPECT_EQ(term->waitExit(5), 128 + SIGTERM);
    expectRestored();
    EXPECT_TRUE(shows("TORVEK: stopped during the save: MINE.PMF is as it was before the save"))
        << term->screen();
    EXPECT_EQ(readFile(dir.path + "/MINE.PMF"), old) << attempt;
    EXPECT_EQ(readFile(dir.path + "/MINE.BAK"), backup) << attempt;
    int temporary = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
      temporary += e.path().filename().string().rfind(".MINE.PMF.", 0) == 0;
    EXPECT_EQ(temporary, 0) << attempt;
  }
}

// SIGTERM or SIGHUP in a save under a new name ends as Esc does: the records read so far are kept
// under the name, and stderr says so once the terminal is restored.
TEST_F(FaultFixture, ASignalDuringASaveUnderANewNameKeepsWhatWasRead) {
  sim->stop();
  std::string radio;
  for (int ch = 0; ch < 30; ++ch)
    radio += (ch < 10 ? "0" : "") + std::to_string(ch) + " 07.0" + std::to_string(10 + ch) +
             ".00 CW   .50 free \"A      \"\n";
  std::ofstream(dir.path + "/radio.txt") << radio;
  sim = std::make_unique<SimProcess>(
      dir.path, std::vector<std::string>{"--memories", dir.path + "/radio.txt"});
  for (int sig : {SIGTERM, SIGHUP}) {
    const std::string name = sig == SIGTERM ? "terma" : "termb";
    start("exec ");
    ASSERT_TRUE(panelShown()) << term->screen();
    term->typeChar('f', VTERM_MOD_CTRL);
    term->typeText("s" + name + "\r");
    ASSERT_TRUE(
        term->waitUntil([&] { return term->row(15).find("[10]") != std::string::npos; }, 10))
        << term->screen();
    kill(term->pid(), sig);
    EXPECT_EQ(term->waitExit(5), 128 + sig);
    expectRestored();
    const std::string upper = sig == SIGTERM ? "TERMA.PMF" : "TERMB.PMF";
    const auto kept = std::filesystem::file_size(dir.path + "/" + upper);
    EXPECT_TRUE(kept >= 10 * 24 && kept <= 11 * 24) << kept;
    EXPECT_TRUE(shows("TORVEK: stopped during the save: the " + std::to_string(kept / 24) +
                      " memories read before it are kept in TERM"))  // the row ends there
        << term->screen();
  }
}

// A line that drops in the middle of a save: the error says the file is as it was, and it is.
TEST_F(FaultFixture, ADroppedLineDuringASaveLeavesTheFileItWouldReplace) {
  const std::string old(24, 'x');
  std::ofstream(dir.path + "/MINE.PMF", std::ios::binary) << old;
  start("exec ");
  ASSERT_TRUE(panelShown()) << term->screen();
  ASSERT_TRUE(saveOver("mine"));
  ASSERT_TRUE(term->waitUntil([&] { return term->row(15).find("[ 5]") != std::string::npos; }, 10))
      << term->screen();
  sim->control("drop");
  ASSERT_TRUE(shows("BAD ERROR! Starting Over. Press ESC", 10)) << term->screen();
  EXPECT_TRUE(shows("MINE.PMF is as it was before the save")) << term->screen();
  EXPECT_EQ(readFile(dir.path + "/MINE.PMF"), old);
  EXPECT_FALSE(std::filesystem::exists(dir.path + "/MINE.BAK"));
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 1);
}

// A small file system mounted for one test, unmounted with it.
struct SmallFileSystem {
  explicit SmallFileSystem(const std::string& at) : path(at) {
    std::filesystem::create_directory(path);
    mounted =
        std::system(("mount -t tmpfs -o size=16k tmpfs '" + path + "' 2>/dev/null").c_str()) == 0;
  }
  ~SmallFileSystem() {
    if (mounted) std::system(("umount -l '" + path + "'").c_str());
  }
  std::string path;
  bool mounted = false;
};

// The serial trace on a file system that fills while the console runs: the trace stops, the
// message area says so once, and the console goes on.
TEST_F(FaultFixture, ATraceThatFillsItsDiskStopsAndTheConsoleGoesOn) {
  SmallFileSystem small(dir.path + "/small");
  if (!small.mounted)
    GTEST_SKIP() << "mounting a small tmpfs is not allowed here (it needs root); the full trace "
                    "is tested on /dev/full in the unit tests";
  // Three of its four pages taken: the trace has room for some forty lines.
  std::ofstream(small.path + "/filler", std::ios::binary) << std::string(2 * 4096 + 2048, 'f');
  term = std::make_unique<VtermSession>(
      std::vector<std::string>{binary("torvek")},
      std::vector<std::string>{"PARAGON_PORT=" + sim->link(),
                               "PARAGON_TRACE=" + small.path + "/trace.txt"},
      dir.path);
  ASSERT_TRUE(panelShown()) << term->screen();
  bool stopped = term->waitForText("the serial trace stopped: disk full", 0.3);
  for (int i = 0; i < 60 && !stopped; ++i) {
    term->typeText(i % 2 ? "u" : "l");
    stopped = term->waitForText("the serial trace stopped: disk full", 0.3);
  }
  ASSERT_TRUE(stopped) << term->screen();
  term->typeText("a");  // the notice goes with the next key, the console goes on
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("AM") != std::string::npos; }, 5))
      << term->screen();
  EXPECT_EQ(term->screen().find("serial trace stopped"), std::string::npos) << term->screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0) << term->screen();
}

// A terminal that cannot place the cursor is refused at start with the reason, status 1, and
// gets no escape sequences it cannot show.
TEST_F(FaultFixture, ATerminalThatCannotPlaceTheCursorIsRefused) {
  for (const char* program : {"torvek", "veltran"}) {
    term = std::make_unique<VtermSession>(
        std::vector<std::string>{"/bin/bash", "-c",
                                 "TERM=dumb exec " + binary(program) + " 2>&1 | od -c | head -2"},
        std::vector<std::string>{"PARAGON_PORT=" + sim->link()}, dir.path);
    term->waitExit(5);
    term->pump(0.2);
    EXPECT_EQ(term->screen().find("033"), std::string::npos) << term->screen();
    term = std::make_unique<VtermSession>(
        std::vector<std::string>{"/bin/bash", "-c", "TERM=dumb exec " + binary(program)},
        std::vector<std::string>{"PARAGON_PORT=" + sim->link()}, dir.path);
    EXPECT_EQ(term->waitExit(5), 1) << program;
    term->pump(0.2);
    EXPECT_NE(term->screen().find("TERM=dumb cannot place the cursor"), std::string::npos)
        << term->screen();
  }
}

// Links planted beside PARAGON.USR and beside a memory file redirect none of the writes: the
// settings and the save write their own files, the files linked to stay as they were.
TEST_F(FaultFixture, PlantedLinksBesideTheFilesRedirectNothing) {
  std::filesystem::remove(dir.path + "/PARAGON.USR");
  std::ofstream(dir.path + "/victim") << "KEEP";
  for (const char* name : {"PARAGON.USR.new", "MINE.BAK", "MINE.PMF.new"})
    std::filesystem::create_symlink(dir.path + "/victim", dir.path + "/" + name);
  std::ofstream(dir.path + "/MINE.PMF", std::ios::binary) << std::string(24, 'x');
  start("exec ");
  ASSERT_TRUE(shows("PARAGON * User Data Entry *")) << term->screen();
  term->typeText("w1aw\r.05\r\rn\ry");
  ASSERT_TRUE(panelShown()) << term->screen();
  ASSERT_TRUE(saveOver("mine"));
  ASSERT_TRUE(shows("A)dd D)isp E)dit L)oad O)pen S)ave :?", 30)) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(shows("SELECT:?")) << term->screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0) << term->screen();
  EXPECT_EQ(readFile(dir.path + "/victim"), "KEEP");
  EXPECT_EQ(readFile(dir.path + "/PARAGON.USR"), "\"W1AW      \",\".05\",\"8.1 \",0\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.path + "/MINE.BAK"));
  EXPECT_EQ(readFile(dir.path + "/MINE.BAK"), std::string(24, 'x'));
}

TEST_F(FaultFixture, APortThatGoesAwayIsWaitedForAndTheConsoleComesBack) {
  start("exec ");
  ASSERT_TRUE(panelShown()) << term->screen();
  sim->stop();  // the adapter is pulled: the line and its name are gone
  term->typeText("u");
  ASSERT_TRUE(shows("BAD ERROR! Starting Over. Press ESC")) << term->screen();
  EXPECT_TRUE(shows("Q leaves the console."));
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(shows("PORT NOT BACK! ESC tries again, Q quits")) << term->screen();
  EXPECT_TRUE(shows("file not found"));
  term->typeKey(VTERM_KEY_ESCAPE);  // still not back: asked again
  ASSERT_TRUE(shows("PORT NOT BACK!")) << term->screen();
  sim = std::make_unique<SimProcess>(dir.path);  // plugged in again under the same name
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
  expectRestored();
}

TEST_F(FaultFixture, QLeavesWhenThePortStaysAway) {
  start("exec ");
  ASSERT_TRUE(panelShown()) << term->screen();
  sim->stop();
  term->typeText("u");
  ASSERT_TRUE(shows("BAD ERROR! Starting Over. Press ESC")) << term->screen();
  term->typeKey(VTERM_KEY_ESCAPE);
  ASSERT_TRUE(shows("PORT NOT BACK!")) << term->screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 1);
  term->pump(0.2);
  expectRestored();
  EXPECT_NE(term->screen().find("TORVEK: " + sim->link() + ": file not found"), std::string::npos)
      << term->screen();
}

TEST_F(FaultFixture, ASecondProgramOnThePortIsRefusedWhoeverRunsIt) {
  start("exec ");
  ASSERT_TRUE(panelShown()) << term->screen();
  TempDir other;
  std::ofstream(other.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".05\",\"8.1 \",0\r\n";
  VtermSession second({binary("torvek")}, {"PARAGON_PORT=" + sim->link()}, other.path);
  EXPECT_EQ(second.waitExit(8), 1);
  second.pump(0.2);
  EXPECT_NE(second.screen().find("FATAL ERROR OM ! ! ! 55"), std::string::npos) << second.screen();
  EXPECT_NE(second.screen().find("file already open (another program"), std::string::npos)
      << second.screen();
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

TEST_F(FaultFixture, KeysTypedWhileTheConsoleEndsDoNotReachTheShell) {
  start("", "; read -r -t 1 line; echo \"LEFT[$line]\"");
  ASSERT_TRUE(panelShown()) << term->screen();
  term->typeText("qecho typed-ahead\r");
  EXPECT_EQ(term->waitExit(8), 0);
  term->pump(0.2);
  EXPECT_NE(term->screen().find("LEFT[]"), std::string::npos) << term->screen();
}

TEST_F(FaultFixture, ARadioThatFailsInEachWayLeavesTheConsoleUsable) {
  struct Case {
    const char* control;  // what the simulated radio does wrong
    const char* shown;    // on the prompt line after the next command
    bool esc;             // the message waits for Esc
  };
  for (const Case& k : {Case{"silent", "Device/Printer/Paper ERROR!  Press ESC", true},
                        Case{"short", "Device/Printer/Paper ERROR!  Press ESC", true},
                        Case{"garbage", "SELECT:?", false},
                        Case{"drop", "BAD ERROR! Starting Over. Press ESC", true}}) {
    start("exec ");
    ASSERT_TRUE(panelShown()) << term->screen();
    sim->control(k.control);
    term->typeText("u");
    ASSERT_TRUE(
        term->waitUntil([&] { return term->row(15).find(k.shown) != std::string::npos; }, 6))
        << k.control << "\n"
        << term->screen();
    sim->control("normal");
    if (k.esc) term->typeKey(VTERM_KEY_ESCAPE);
    ASSERT_TRUE(panelShown()) << k.control << "\n" << term->screen();
    term->typeText("l");
    ASSERT_TRUE(
        term->waitUntil([&] { return term->row(2).find("│ LSB │") != std::string::npos; }, 6))
        << k.control << "\n"
        << term->screen();
    term->typeText("q");
    EXPECT_EQ(term->waitExit(5), 0) << k.control;
    expectRestored();
  }
}

// The radio's memories as the simulator keeps them, by channel, without the lock (a lost "X"
// may lock one): "07.040.00 CW   .50 \"A      \"".
std::map<int, std::string> radioMemories(const std::string& path) {
  std::map<int, std::string> memories;
  std::istringstream lines(readFile(path));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string rest = line.substr(3);
    for (const char* lock : {" locked ", " free "})
      if (const auto at = rest.find(lock); at != std::string::npos)
        rest.replace(at, std::strlen(lock), " ");
    memories[std::stoi(line.substr(0, 2))] = rest;
  }
  return memories;
}

// A simulator line as the record of a PMF file holds it: the channel, MHz, kHz to the 100 Hz,
// mode, filter and tag.
std::string recordOf(int channel, const std::string& memory) {
  const std::string mode = memory.substr(10, 4), filter = memory.substr(15, 3);
  const std::string tag = memory.substr(memory.find('"') + 1, 7);
  const std::string ch = (channel < 10 ? "0" : "") + std::to_string(channel);
  return ch + memory.substr(0, 2) + memory.substr(3, 3) + memory.substr(7, 1) + mode + filter + tag;
}

// The snapshots PARAGON.SNP lists: each record's last 22 bytes, and the channels listed free.
struct Listed {
  std::vector<std::string> records;
  std::vector<int> free;
};
std::vector<Listed> listedSnapshots(const std::string& dir) {
  std::vector<Listed> listed;
  std::ifstream index(dir + "/PARAGON.SNP");
  for (std::string line; std::getline(index, line);) {
    std::istringstream fields(line);
    std::string name, time, size, hash, free;
    if (!(fields >> name >> time >> size >> hash)) continue;
    Listed l;
    std::string path = dir;
    path += "/";
    path += name;
    const std::string bytes = readFile(path);
    EXPECT_EQ(std::to_string(bytes.size()), size) << name << ": not whole";
    for (std::size_t at = 0; at + 24 <= bytes.size(); at += 24)
      l.records.push_back(bytes.substr(at + 2, 22));
    if (fields >> free && free.rfind("free=", 0) == 0) {
      std::istringstream channels(free.substr(5));
      for (std::string ch; std::getline(channels, ch, ',');) l.free.push_back(std::stoi(ch));
    }
    listed.push_back(std::move(l));
  }
  return listed;
}

// A load or an erase stopped at any moment by SIGTERM, SIGHUP or SIGKILL: every channel it
// changed is in a snapshot PARAGON.SNP lists, whole, as it was (or listed as empty before), and
// the signals a program can catch say what was changed once the terminal is restored.
TEST_F(FaultFixture, AKillAtAnyMomentOfALoadOrAnEraseLosesNoMemory) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".01\",\"8.1 \",0\r\n";
  std::string radio;
  for (int ch = 2; ch < 62; ch += 5)
    radio += (ch < 10 ? "0" : "") + std::to_string(ch) + " 07.0" + std::to_string(10 + ch) +
             ".00 CW   .50 free \"OLD" + std::to_string(10 + ch) + "  \"\n";
  std::string load;
  for (int n = 1; n <= 8; ++n) {
    const int ch = n * 4;  // some in use, some empty
    const std::string c = (ch < 10 ? "0" : "") + std::to_string(ch);
    load += std::string(1, char(n)) + '\0';
    load += c + "14" + std::to_string(1000 + n * 10);
    load += "USB 2.4NEW" + c + "  ";
  }
  std::ofstream(dir.path + "/LOAD.PMF", std::ios::binary) << load;
  for (int run = 0; run < 21; ++run) {
    const int sig = std::array<int, 3>{SIGTERM, SIGHUP, SIGKILL}[static_cast<std::size_t>(run % 3)];
    const bool erase = run % 2 == 0;
    const std::string what =
        (erase ? "erase, " : "load, ") + std::to_string(sig) + ", run " + std::to_string(run);
    sim->stop();
    std::ofstream(dir.path + "/radio.txt") << radio;
    std::filesystem::remove(dir.path + "/PARAGON.SNP");
    sim = std::make_unique<SimProcess>(
        dir.path, std::vector<std::string>{"--memories", dir.path + "/radio.txt"});
    const std::map<int, std::string> before = radioMemories(dir.path + "/radio.txt");
    start("exec ");
    ASSERT_TRUE(panelShown()) << term->screen();
    if (erase) {
      term->typeChar('z', VTERM_MOD_CTRL);
      term->typeText("yy");
    } else {
      term->typeChar('f', VTERM_MOD_CTRL);
      term->typeText("oload\r");
      ASSERT_TRUE(shows("A)dd D)isp")) << term->screen();
      term->typeText("ly");
    }
    // Anywhere from the reading of the channels to the last key.
    term->pump(0.2 + ((run * 677) % 3000) / 1000.0);
    const std::string beforeKill = term->screen();
    kill(term->pid(), sig);
    EXPECT_EQ(term->waitExit(5), 128 + sig) << what;
    if (sig != SIGKILL) {
      expectRestored();
      term->pump(0.1);
      const std::string screen = term->screen();
      // A signal in the last record's or channel's keys waits for them: the transfer ends whole.
      const bool ended = beforeKill.find(" erased") != std::string::npos ||
                         beforeKill.find("loaded from") != std::string::npos ||
                         beforeKill.find("record 8 of 8") != std::string::npos ||
                         beforeKill.find("channel 57 ") != std::string::npos;
      if (!ended) {
        EXPECT_NE(screen.find(erase ? "TORVEK: stopped during the erase: "
                                    : "TORVEK: stopped during the load: "),
                  std::string::npos)
            << what << "\n"
            << screen << "\nbefore the signal:\n"
            << beforeKill;
      }
    }
    sim->stop();
    const std::map<int, std::string> after = radioMemories(dir.path + "/radio.txt");
    const std::vector<Listed> listed = listedSnapshots(dir.path);
    for (int ch = 0; ch < 62; ++ch) {
      const auto was = before.find(ch), is = after.find(ch);
      const bool same = (was == before.end()) == (is == after.end()) &&
                        (was == before.end() || was->second == is->second);
      if (same) continue;
      bool kept = false;
      for (const Listed& l : listed) {
        if (was == before.end())
          kept = kept || std::find(l.free.begin(), l.free.end(), ch) != l.free.end();
        else
          kept = kept || std::find(l.records.begin(), l.records.end(), recordOf(ch, was->second)) !=
                             l.records.end();
      }
      EXPECT_TRUE(kept) << what << ": channel " << ch << " changed, and no listed snapshot "
                        << "holds it as it was";
    }
    sim = std::make_unique<SimProcess>(dir.path);
  }
}

}  // namespace
}  // namespace paragon::e2e
