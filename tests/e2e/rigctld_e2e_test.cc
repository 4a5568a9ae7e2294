// The radio served over the rigctld protocol: the real paragon-rigd and the real console
// against the real paragon-sim, driven by the tests' own client.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "e2e/rigd_process.h"
#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "support/rig_client.h"

namespace paragon::e2e {
namespace {

using testing::RigClient;

struct RigdFixture : ::testing::Test {
  TempDir dir;
  SimProcess sim{dir.path, {"--log", dir.path + "/sim.log"}};
  int port = freePort();
  std::unique_ptr<RigdProcess> rigd;

  RigdFixture() {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
        << "\"W1AW      \",\".02\",\"8.1 \",0\r\n";
  }
  void start(const std::string& poll = "2") {
    rigd = std::make_unique<RigdProcess>(
        dir.path, std::vector<std::string>{"--listen", "127.0.0.1:" + std::to_string(port)},
        std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=" + poll});
    ASSERT_TRUE(rigd->said("serving the radio")) << rigd->errors();
  }
};

// The start of a Hamlib-based digital-mode program, then its polls: the power status, the VFO
// check, the radio's description, the test tune 55 Hz off and back, then v, s, f and m. No
// answer is a negative RPRT, and the radio ends on the frequency.
TEST_F(RigdFixture, TheStartAndPollsOfADigitalModeProgram) {
  start();
  RigClient client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.ask("\\get_powerstat"), "1\n");
  EXPECT_EQ(client.ask("\\chk_vfo"), "0\n");
  client.send("\\dump_state\n");
  EXPECT_NE(client.readUntil("done\n").find("done\n"), std::string::npos);
  EXPECT_EQ(client.ask("F 14074000"), "RPRT 0\n");
  EXPECT_EQ(client.ask("F 14074055"), "RPRT 0\n");  // rounded to the radio's 10 Hz
  EXPECT_EQ(client.ask("f"), "14074060\n");
  EXPECT_EQ(client.ask("F 14074000"), "RPRT 0\n");
  for (int poll = 0; poll < 3; ++poll) {
    for (std::string_view line : {"v", "s", "f", "m"}) {
      const std::string answer = client.ask(line);
      EXPECT_EQ(answer.find("RPRT -"), std::string::npos) << line << ": " << answer;
    }
  }
  EXPECT_EQ(client.ask("f"), "14074000\n");
  EXPECT_EQ(client.ask("fmv"), "14074000\nUSB\n2400\nVFOA\n");  // cqrlog's poll
  // A client in VFO mode names the VFO first.
  EXPECT_EQ(client.ask("\\set_vfo_opt 1"), "RPRT 0\n");
  EXPECT_EQ(client.ask("\\chk_vfo"), "1\n");
  EXPECT_EQ(client.ask("F VFOA 7074000"), "RPRT 0\n");
  EXPECT_EQ(client.ask("f VFOA"), "7074000\n");
  EXPECT_EQ(client.ask("M VFOA USB 2400"), "RPRT 0\n");
  EXPECT_EQ(client.ask("F VFOB 7074000"), "RPRT -9\n");
}

TEST_F(RigdFixture, AClientThatReadsOnceGetsEachAnswerWhole) {
  start();
  RigClient client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.ask("f"), "14250000\n");
  EXPECT_EQ(client.ask("m"), "USB\n2400\n");
  EXPECT_EQ(client.ask("F 7074000"), "RPRT 0\n");
  EXPECT_EQ(client.ask("f"), "7074000\n");
  EXPECT_EQ(client.ask("+\\set_mode LSB 1800"), "set_mode: LSB 1800\nRPRT 0\n");
  EXPECT_EQ(client.ask(";\\get_mode"), "get_mode:;Mode: LSB;Passband: 1800;RPRT 0\n");
  EXPECT_EQ(client.ask("V VFOB"), "RPRT 0\n");
  EXPECT_EQ(client.ask("|f"), "get_freq:|Frequency: 7150000|RPRT 0\n");
  EXPECT_EQ(client.ask("F 30000000"), "RPRT -1\n");
  EXPECT_EQ(client.ask("T 1"), "RPRT -11\n");
  EXPECT_EQ(client.ask("\\get_level AF"), "RPRT -11\n");       // known, but not this radio's
  EXPECT_EQ(client.ask("fmv"), "7150000\nLSB\n2400\nVFOB\n");  // reads on one line, in turn
  EXPECT_EQ(client.ask("\\get_foo"), "RPRT -4\n");
  const std::string dump = client.ask("\\dump_state");
  EXPECT_EQ(dump.rfind("1\n2\n", 0), 0u) << dump;
  EXPECT_NE(dump.find("\ndone\n"), std::string::npos) << dump;
  // The radio got the keys of the frequency dialog, the mode and the VFO exchange.
  const std::string log = readFile(dir.path + "/sim.log");
  EXPECT_NE(log.find("0 7 W 0 7 4 @  frequency 07.074.00"), std::string::npos) << log;
  EXPECT_NE(log.find("N  mode LSB"), std::string::npos) << log;
  EXPECT_NE(log.find("T  filter 1.8"), std::string::npos) << log;
  client.send("q\n");
  EXPECT_TRUE(client.closedByServer());
  EXPECT_TRUE(rigd->said("left"));
  EXPECT_EQ(rigd->signalAndWait(SIGTERM), 0) << rigd->errors();
}

TEST_F(RigdFixture, SixteenClientsAtOnceWhileOthersMisbehave) {
  start();
  RigClient silent(port);    // says nothing at all
  RigClient longLine(port);  // a line of 2000 bytes: closed
  longLine.send(std::string(2000, 'f'));
  EXPECT_TRUE(longLine.closedByServer());
  {
    RigClient halfLine(port);  // leaves mid-line
    halfLine.send("\\get_fr");
  }
  RigClient garbage(port);
  garbage.send(std::string("\x00\xff\x1b[A\x80", 6) + "\n");
  EXPECT_EQ(garbage.readOnce(), "RPRT -4\n");
  std::vector<std::thread> threads;
  threads.reserve(16);
  std::atomic<int> right{0};
  for (int i = 0; i < 16; ++i) {
    threads.emplace_back([&] {
      RigClient c(port);
      for (int n = 0; n < 25; ++n)
        if (c.ask(n % 2 ? "f" : "m") == (n % 2 ? "14250000\n" : "USB\n2400\n")) ++right;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(right, 16 * 25);
  // One client connecting for every command, as some logging programs do.
  for (int i = 0; i < 100; ++i) {
    RigClient once(port);
    ASSERT_EQ(once.ask("v"), "VFOA\n") << i;
  }
  // One that sends its lines and says it is done still gets every answer, then the end.
  RigClient lastWords(port);
  lastWords.send("f\n+v\n");
  lastWords.finishSending();
  EXPECT_EQ(lastWords.readUntil("RPRT 0\n"), "14250000\nget_vfo:\nVFO: VFOA\nRPRT 0\n");
  EXPECT_TRUE(lastWords.closedByServer());
  // The silent one and the one with garbage are still served.
  EXPECT_EQ(silent.ask("\\get_powerstat"), "1\n");
  EXPECT_EQ(garbage.ask("s"), "0\nVFOA\n");
  EXPECT_EQ(rigd->signalAndWait(SIGINT), 0) << rigd->errors();
  EXPECT_NE(rigd->errors().find("over 1024 bytes"), std::string::npos) << rigd->errors();
}

// The probes and polls of the logging programs operators run: Log4OM's lists and its VFO reads
// (VFO B's frequency as the panel last showed it once B was in use), a gateway's rig info read
// to its CRC line, the lock-mode probe with its status line. Every answer is whole and none is a
// refusal where the radio knows the value.
TEST_F(RigdFixture, TheProbesOfLoggingPrograms) {
  start();
  RigClient client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.ask("V ?"), "VFOA VFOB\n");
  EXPECT_EQ(client.ask("M ?"), "USB LSB CW AM FM RTTY\n");
  client.send("\\get_lock_mode\n");
  EXPECT_EQ(client.readUntil("RPRT 0\n"), "0\nRPRT 0\n");
  EXPECT_EQ(client.ask("\\set_powerstat 1"), "RPRT 0\n");
  EXPECT_EQ(client.ask("V VFOB"), "RPRT 0\n");
  EXPECT_EQ(client.ask("F 7074000"), "RPRT 0\n");
  EXPECT_EQ(client.ask("V Sub"), "RPRT 0\n");  // back to VFO A
  EXPECT_EQ(client.ask("v"), "VFOA\n");
  EXPECT_EQ(client.ask("\\set_vfo_opt 1"), "RPRT 0\n");
  EXPECT_EQ(client.ask("f VFOB"), "7074000\n");  // never VFO A's
  EXPECT_EQ(client.ask("f VFOA"), "14250000\n");
  // Read as a gateway reads it: line by line, to the CRC line.
  client.send("\\get_rig_info\n");
  std::string info;
  for (int lines = 0; lines < 12 && info.find("CRC=0x") == std::string::npos; ++lines)
    info += client.readUntil("\n", 5);
  EXPECT_NE(info.find("VFO=VFOB Freq=7074000"), std::string::npos) << info;
  EXPECT_NE(info.find("App=paragon-rigd"), std::string::npos) << info;
  const auto crc = info.find("CRC=0x");
  ASSERT_NE(crc, std::string::npos) << info;
  EXPECT_EQ(info.size() - crc, 15u) << info;  // "CRC=0x", eight hex digits, the line end
}

// A client whose CAT time-out is shorter than a set sends it again each second until an answer
// comes: the radio is tuned once, and every copy is answered.
TEST_F(RigdFixture, ASetSentAgainAfterAClientsTimeOutTunesTheRadioOnce) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".70\",\"8.1 \",0\r\n";
  start("0");
  RigClient client(port);
  int sent = 0;
  std::string answers;
  while (sent < 5 && answers.empty()) {
    client.send("F 7074000\n");
    ++sent;
    answers = client.readUntil("\n", 1);
  }
  while (std::count(answers.begin(), answers.end(), '\n') < sent) {
    const std::string more = client.readUntil("\n", 5);
    if (more.empty()) break;
    answers += more;
  }
  EXPECT_GE(sent, 4);
  std::string expected;
  for (int i = 0; i < sent; ++i) expected += "RPRT 0\n";
  EXPECT_EQ(answers, expected);
  EXPECT_EQ(client.ask("f"), "7074000\n");
  const std::string log = readFile(dir.path + "/sim.log");
  std::size_t tunes = 0;
  for (auto at = log.find("0 7 W 0 7 4 @"); at != std::string::npos;
       at = log.find("0 7 W 0 7 4 @", at + 1))
    ++tunes;
  EXPECT_EQ(tunes, 1u) << log;
}

// Ten clients that each send a set and close at once retune the radio for nobody: at most the
// set already being typed finishes; a live client's set behind them is carried out at once.
TEST_F(RigdFixture, AClientThatClosesAfterItsSetRetunesNothing) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".30\",\"8.1 \",0\r\n";
  start("0");
  for (int i = 1; i <= 10; ++i) {
    RigClient gone(port);
    gone.send("F " + std::to_string(7010000 + i * 100) + "\n");  // 7.0101 to 7.0110 MHz
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  RigClient live(port);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(live.ask("F 7074000", 20), "RPRT 0\n");
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  EXPECT_LT(took, 8.0);  // its own keys, and at most one set of a client gone before it
  EXPECT_EQ(live.ask("f"), "7074000\n");
  const std::string log = readFile(dir.path + "/sim.log");
  std::size_t tunes = 0;
  for (auto at = log.find("frequency 07.010"); at != std::string::npos;
       at = log.find("frequency 07.010", at + 1))
    ++tunes;
  EXPECT_LE(tunes, 1u) << log;
}

// A stop during a set lets its keys finish and answers it before the connection closes: the
// radio holds no half-typed entry.
TEST_F(RigdFixture, AStopDuringASetFinishesAndAnswersIt) {
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".30\",\"8.1 \",0\r\n";
  start("0");
  RigClient client(port);
  client.send("F 7074000\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  kill(rigd->pid(), SIGTERM);
  EXPECT_EQ(client.readUntil("\n", 8), "RPRT 0\n");
  EXPECT_EQ(rigd->exitStatus(8), 0) << rigd->errors();
  const std::string log = readFile(dir.path + "/sim.log");
  EXPECT_NE(log.find("0 7 W 0 7 4 @  frequency 07.074.00"), std::string::npos) << log;
}

TEST_F(RigdFixture, ARadioThatFallsSilentIsATimeoutUntilItAnswersAgain) {
  start("0.5");  // the shortest period taken
  RigClient client(port);
  EXPECT_EQ(client.ask("f"), "14250000\n");
  sim.control("silent");
  ASSERT_TRUE(rigd->said("device timeout")) << rigd->errors();
  EXPECT_EQ(client.ask("f"), "RPRT -5\n");
  sim.control("normal");
  ASSERT_TRUE(rigd->said("the radio answers again", 8)) << rigd->errors();
  EXPECT_EQ(client.ask("f"), "14250000\n");
  sim.control("dial +1000");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(client.ask("f"), "14251000\n");  // a hand on the dial, seen by the next poll
}

TEST_F(RigdFixture, APortAlreadyTakenStopsTheStartWithTheReason) {
  start();
  RigdProcess second(dir.path, {"--listen", std::to_string(port)}, {"PARAGON_PORT=" + sim.link()});
  EXPECT_EQ(second.exitStatus(5), 1);
  // The serial port is held by the first: the second stops there, before listening.
  EXPECT_NE(second.errors().find(sim.link()), std::string::npos) << second.errors();
  RigdProcess wrong(dir.path, {"--listen", "12ab"}, {});
  EXPECT_EQ(wrong.exitStatus(5), 2);
  EXPECT_NE(wrong.errors().find("is not [ADDRESS:]PORT"), std::string::npos) << wrong.errors();
  // The audio goes to the browser station's pages: alone, it has nowhere to go.
  RigdProcess deaf(dir.path, {"--listen", std::to_string(port), "--audio", "hw:1,0"}, {});
  EXPECT_EQ(deaf.exitStatus(5), 2);
  EXPECT_NE(deaf.errors().find("--audio sends the receive audio to the browser station's pages: "
                               "give --web too"),
            std::string::npos)
      << deaf.errors();
}

TEST_F(RigdFixture, TheNetworkPortInUseIsNamed) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  RigdProcess blocked(dir.path, {"--listen", std::to_string(port)}, {"PARAGON_PORT=" + sim.link()});
  EXPECT_EQ(blocked.exitStatus(5), 1);
  EXPECT_NE(blocked.errors().find("Address already in use"), std::string::npos) << blocked.errors();
  close(fd);
}

struct ServedTorvek : ::testing::Test {
  TempDir dir;
  SimProcess sim{dir.path};
  int port = freePort();
  std::unique_ptr<VtermSession> term;

  ServedTorvek() {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
        << "\"W1AW      \",\".02\",\"8.1 \",0\r\n";
  }
  void start(const std::string& poll, const std::string& listen) {
    std::vector<std::string> env = {"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=" + poll};
    if (!listen.empty()) env.push_back("PARAGON_RIGCTLD=" + listen);
    term =
        std::make_unique<VtermSession>(std::vector<std::string>{binary("torvek")}, env, dir.path);
  }
  bool panelShows(const std::string& text, double seconds) {
    return term->waitUntil([&] { return term->row(4).find(text) != std::string::npos; }, seconds);
  }
};

TEST_F(ServedTorvek, ThePanelFollowsAHandOnTheDial) {
  start("1", "");
  ASSERT_TRUE(panelShows("A-14.250.00", 8)) << term->screen();
  sim.control("dial +1000");
  EXPECT_TRUE(panelShows("A-14.251.00", 3)) << term->screen();
  EXPECT_EQ(term->cursorRow(), 15);
  EXPECT_EQ(term->cursorColumn(), 18);
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

// A radio switched off while nobody types: no tone, one notice, and the panel comes back with
// the next dump.
TEST_F(ServedTorvek, ASilentRadioWhileNobodyTypesIsOneQuietNotice) {
  start("0.5", "");
  ASSERT_TRUE(panelShows("A-14.250.00", 8)) << term->screen();
  const int bells = term->bells();
  sim.control("silent");
  ASSERT_TRUE(term->waitForText("the radio is not answering since", 5)) << term->screen();
  term->pump(3);  // several polls meet the silence
  EXPECT_EQ(term->bells(), bells);
  EXPECT_EQ(term->screen().find("ERROR"), std::string::npos) << term->screen();
  EXPECT_TRUE(panelShows("A-14.250.00", 0));  // its last state
  sim.control("normal");
  sim.control("dial +1000");
  EXPECT_TRUE(panelShows("A-14.251.00", 5)) << term->screen();
  EXPECT_TRUE(
      term->waitUntil([&] { return term->screen().find("not answering") == std::string::npos; }, 3))
      << term->screen();
  EXPECT_EQ(term->cursorRow(), 15);
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

// With the radio in TUNE (the operator's T), every poll of the public sequences is answered:
// the mode reads as the one the radio returns to (USB), with its width.
TEST_F(ServedTorvek, ATuneRadioAnswersEveryPoll) {
  start("2", std::to_string(port));
  ASSERT_TRUE(panelShows("A-14.250.00", 8)) << term->screen();
  term->typeText("t");
  ASSERT_TRUE(term->waitUntil([&] { return term->row(2).find("-T-") != std::string::npos; }, 3))
      << term->screen();
  RigClient client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_EQ(client.ask("m"), "USB\n2400\n");
  EXPECT_EQ(client.ask("fmv"), "14250000\nUSB\n2400\nVFOA\n");  // cqrlog's poll
  EXPECT_EQ(client.ask("\\get_vfo_info VFOA"), "14250000\nUSB\n2400\n0\n0\n");
  client.send("\\get_lock_mode\n");
  EXPECT_EQ(client.readUntil("RPRT 0\n"), "0\nRPRT 0\n");
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
}

TEST_F(ServedTorvek, SetsAtThePromptAndBusyInADialog) {
  start("2", std::to_string(port));
  ASSERT_TRUE(panelShows("A-14.250.00", 8)) << term->screen();
  // The message area's last row says that it serves, and to how many.
  const std::string serving = "rigctld: serving on 127.0.0.1:" + std::to_string(port);
  EXPECT_TRUE(term->waitUntil(
      [&] { return term->row(23).find(serving + ", no client connected") == 0; }, 3))
      << term->screen();
  RigClient client(port);
  ASSERT_TRUE(client.connected());
  EXPECT_TRUE(
      term->waitUntil([&] { return term->row(23).find(serving + ", 1 client connected") == 0; }, 3))
      << term->screen();
  EXPECT_EQ(client.ask("F 7074000"), "RPRT 0\n");
  EXPECT_TRUE(panelShows("A-07.074.00", 3)) << term->screen();
  EXPECT_EQ(term->cursorRow(), 15);
  EXPECT_EQ(term->cursorColumn(), 18);
  // In the frequency dialog: the read is answered, the set refused, no key reaches the radio;
  // the row is as the dialog has it.
  term->typeKey(VTERM_KEY_INS);
  ASSERT_TRUE(term->waitForText("Enter Frequency", 3)) << term->screen();
  EXPECT_EQ(term->row(23).find_first_not_of(' '), std::string::npos) << term->screen();
  EXPECT_EQ(client.ask("f"), "7074000\n");
  EXPECT_EQ(client.ask("M CW 500"), "RPRT -14\n");
  term->typeText("21.2\r");
  EXPECT_TRUE(panelShows("A-21.200.00", 3)) << term->screen();
  EXPECT_EQ(client.ask("m"), "USB\n2400\n");
  term->typeText("q");
  EXPECT_EQ(term->waitExit(5), 0);
  EXPECT_TRUE(client.closedByServer());
}

TEST_F(ServedTorvek, ASettingThatCannotBeUsedStopsTheStart) {
  start("2", "localhost:99999");
  EXPECT_EQ(term->waitExit(5), 1);
  EXPECT_NE(term->screen().find("PARAGON_RIGCTLD: 'localhost:99999' is not"), std::string::npos)
      << term->screen();
  start("fast", "");
  EXPECT_EQ(term->waitExit(5), 1);
  EXPECT_NE(term->screen().find("PARAGON_POLL: 'fast' is not a number"), std::string::npos)
      << term->screen();
}

}  // namespace
}  // namespace paragon::e2e
