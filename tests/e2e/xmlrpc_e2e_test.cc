// The radio served over flrig's XML-RPC: the real paragon-rigd and the real console against the
// real paragon-sim, called by a client on Python's xmlrpc.client with the sequences flrig's
// clients send.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/rigd_process.h"
#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "support/rig_client.h"
#include "support/temp_dir.h"

namespace paragon::e2e {
namespace {

// The answers of `calls` (flrig_client.py's words), one a line.
std::vector<std::string> flrigClient(int port, const std::vector<std::string>& calls) {
  std::string command = std::string("python3 ") + PARAGON_FLRIG_CLIENT + " " + std::to_string(port);
  for (const std::string& c : calls) command += " '" + c + "'";
  command += " 2>&1";
  std::vector<std::string> lines;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return lines;
  std::string all;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, out)) all.append(buffer, n);
  pclose(out);
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct FlrigRigd : ::testing::Test {
  TempDir dir;
  SimProcess sim{dir.path, {"--log", dir.path + "/sim.log"}};
  int port = freePort();
  int xmlrpc = freePort();
  std::unique_ptr<RigdProcess> rigd;

  void start(const std::string& delay = ".02") {
    std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
        << "\"W1AW      \",\"" << delay << "\",\"8.1 \",0\r\n";
    rigd = std::make_unique<RigdProcess>(
        dir.path,
        std::vector<std::string>{"--listen", std::to_string(port), "--xmlrpc",
                                 "127.0.0.1:" + std::to_string(xmlrpc)},
        std::vector<std::string>{"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=2"});
    ASSERT_TRUE(rigd->said("serving the radio")) << rigd->errors();
  }
};

// fldigi's start and poll through flrig, then a logging gateway's sets: every read answers the
// radio's state, what it has no reading of (the S-meter) is flrig's 0 for a rig without one, and
// the sets reach the radio.
TEST_F(FlrigRigd, TheStartPollAndSetsOfFlrigsClients) {
  start();
  EXPECT_TRUE(rigd->said("XML-RPC on 127.0.0.1:" + std::to_string(xmlrpc))) << rigd->errors();
  const auto answers = flrigClient(
      xmlrpc, {"main.get_version",   "rig.get_xcvr",      "rig.get_modes",
               "rig.get_bws",        "rig.get_AB",        "rig.get_vfo",
               "rig.get_mode",       "rig.get_bw",        "rig.get_ptt",
               "rig.get_smeter",     "rig.get_split",     "main.set_frequency=d:7074000.0",
               "rig.set_mode=s:LSB", "rig.set_bw=i:500",  "rig.get_vfo",
               "rig.get_mode",       "rig.get_bw",        "rig.set_vfo=d:50000000",
               "rig.set_AB=s:B",     "rig.get_AB",        "rig.get_vfoA",
               "rig.get_modeA",      "rig.no_such_method"});
  const std::vector<std::string> expected = {
      "'1.0.0'",
      "'PARAGON'",
      "['USB', 'LSB', 'CW', 'AM', 'FM', 'RTTY']",
      "[['Bandwidth', '250', '500', '1800', '2400', '6000']]",
      "'A'",
      "'14250000'",
      "'USB'",
      "['2400', '']",
      "0",
      "'0'",
      "0",
      "7074000.0",
      "0",
      "0",
      "'7074000'",
      "'LSB'",
      "['500', '']",
      "FAULT -32602 the radio tunes 100000 to 29999000 Hz",
      "''",
      "'B'",
      "'7074000'",
      "'LSB'",  // VFO A as the panel last showed it
      "FAULT -32601 no method rig.no_such_method (system.listMethods names them)",
  };
  EXPECT_EQ(answers, expected);
  // The same radio through rigctld.
  testing::RigClient rigctld(port);
  EXPECT_EQ(rigctld.ask("f VFOA"), "7074000\n");
  const std::string log = readFile(dir.path + "/sim.log");
  EXPECT_NE(log.find("frequency 07.074.00"), std::string::npos) << log;
}

// Clients that send a set and close at once retune the radio for nobody: at most the set
// already being typed finishes; a live client's set behind them is carried out at once.
TEST_F(FlrigRigd, AClientThatClosesAfterItsSetRetunesNothing) {
  start(".30");
  std::vector<std::string> calls;
  for (int i = 1; i <= 6; ++i)
    calls.push_back("gone:rig.set_vfo=d:" + std::to_string(7010000 + i * 100));
  calls.push_back("wait:0.3");
  calls.push_back("main.set_frequency=d:7074000");
  calls.push_back("rig.get_vfo");
  const auto answers = flrigClient(xmlrpc, calls);
  ASSERT_EQ(answers.size(), 8u);
  EXPECT_EQ(answers[6], "7074000.0");
  EXPECT_EQ(answers[7], "'7074000'");
  EXPECT_LE(count(readFile(dir.path + "/sim.log"), "frequency 07.010"), 1u);
}

// The serving console with XML-RPC alone: its row says where it serves, the radio in TUNE
// answers every read of a poll, and a set at the prompt is carried out.
TEST(FlrigTorvek, TheServingConsoleAnswersEveryPollInTune) {
  TempDir dir;
  SimProcess sim{dir.path};
  const int xmlrpc = freePort();
  std::ofstream(dir.path + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\".02\",\"8.1 \",0\r\n";
  VtermSession term(
      std::vector<std::string>{binary("torvek")},
      {"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=2", "PARAGON_XMLRPC=" + std::to_string(xmlrpc)},
      dir.path);
  ASSERT_TRUE(
      term.waitUntil([&] { return term.row(4).find("A-14.250.00") != std::string::npos; }, 8))
      << term.screen();
  const std::string serving = "XML-RPC: serving on 127.0.0.1:" + std::to_string(xmlrpc);
  EXPECT_TRUE(term.waitUntil([&] { return term.row(23).find(serving) == 0; }, 3)) << term.screen();
  term.typeText("t");
  ASSERT_TRUE(term.waitUntil([&] { return term.row(2).find("-T-") != std::string::npos; }, 3))
      << term.screen();
  EXPECT_EQ(flrigClient(xmlrpc, {"rig.get_vfo", "rig.get_mode", "rig.get_bw", "rig.get_AB",
                                 "rig.get_ptt", "rig.get_split"}),
            (std::vector<std::string>{"'14250000'", "'USB'", "['2400', '']", "'A'", "0", "0"}));
  EXPECT_EQ(flrigClient(xmlrpc, {"rig.set_mode=s:CW", "rig.get_mode"}),
            (std::vector<std::string>{"0", "'CW'"}));
  term.typeText("q");
  EXPECT_EQ(term.waitExit(5), 0);
}

}  // namespace
}  // namespace paragon::e2e
