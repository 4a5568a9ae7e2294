// The network server's figures: the console idle with the server on and a poll every 2 s for
// 30 s (goal at most 0.5 % of a core, peak RSS at most 8 MB); a read answered (goal at most
// 2 ms median) over 1000 requests on one connection and over 1000 connections; "F" end to
// end against the floor of its keys and pauses at a fast delay of 0.05 s (goal a ratio of at
// most 1.05); 100 clients that each send a set and close (goal no set keyed for them, and a
// live client's set behind them within its pauses x 1.05 + one exchange); 10 000 connections
// one after another (goal no descriptor or memory growth); flrig's XML-RPC beside it: a
// rig.get_vfo answered (goal at most 2 ms median) and main.set_frequency end to end (goal
// within its pauses x 1.05 + one exchange).
// Against the served console at 1200 baud and the default fast delay: a digital-mode
// program's start and 30 s of its polls (goal at most 1 % of a core, each read at most 2 ms
// median and 99th percentile, each set at most its pauses x 1.05 plus one status exchange);
// the operator's key under a flood of twenty sets (goal at most one set's length); the
// operator's key typed during polls (goal the rest of one exchange).
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cpu_time.h"
#include "e2e/rigd_process.h"
#include "e2e/sim_process.h"
#include "e2e/vterm_session.h"
#include "support/rig_client.h"

namespace {

using namespace paragon::e2e;
using paragon::bench::cpuOf;
using paragon::bench::statusKb;
using paragon::bench::wallSeconds;
using paragon::testing::RigClient;

int openDescriptors(pid_t pid) {
  int n = 0;
  DIR* d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!d) return -1;
  while (readdir(d)) ++n;
  closedir(d);
  return n - 2;
}

struct Spread {
  double median, p99;
};

Spread spread(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 99 / 100]};
}

void settings(const std::string& dir, const std::string& fastDelay) {
  std::ofstream(dir + "/PARAGON.USR", std::ios::binary)
      << "\"W1AW      \",\"" << fastDelay << "\",\"8.1 \",0\r\n";
}

void reads(const char* who, int port) {
  std::vector<double> one, many;
  RigClient kept(port);
  for (int i = 0; i < 1000; ++i) {
    const double t = wallSeconds();
    kept.ask("f");
    one.push_back((wallSeconds() - t) * 1000);
  }
  for (int i = 0; i < 1000; ++i) {
    const double t = wallSeconds();
    RigClient c(port);
    c.ask("f");
    many.push_back((wallSeconds() - t) * 1000);
  }
  const Spread a = spread(one), b = spread(many);
  std::printf("%s: a read on one connection: median %.3f ms, 99th %.3f ms (1000)\n", who, a.median,
              a.p99);
  std::printf("%s: connect, read, close: median %.3f ms, 99th %.3f ms (1000)\n", who, b.median,
              b.p99);
}

// An XML-RPC call as flrig's clients POST it, on a kept connection; its whole answer.
std::string xmlrpcCall(RigClient& c, const std::string& method, const std::string& param = "") {
  const std::string body = "<?xml version=\"1.0\"?><methodCall><methodName>" + method +
                           "</methodName><params>" +
                           (param.empty() ? "" : "<param><value>" + param + "</value></param>") +
                           "</params></methodCall>";
  c.send("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body);
  return c.readUntil("</methodResponse>\n", 30);
}

void xmlrpcFigures(int port, double fastDelay) {
  std::vector<double> one, many;
  RigClient kept(port);
  for (int i = 0; i < 1000; ++i) {
    const double t = wallSeconds();
    xmlrpcCall(kept, "rig.get_vfo");
    one.push_back((wallSeconds() - t) * 1000);
  }
  for (int i = 0; i < 1000; ++i) {
    const double t = wallSeconds();
    RigClient c(port);
    xmlrpcCall(c, "rig.get_vfo");
    many.push_back((wallSeconds() - t) * 1000);
  }
  const Spread a = spread(one), b = spread(many);
  std::printf("XML-RPC rig.get_vfo on one connection: median %.3f ms, 99th %.3f ms (1000)\n",
              a.median, a.p99);
  std::printf("XML-RPC connect, rig.get_vfo, close: median %.3f ms, 99th %.3f ms (1000)\n",
              b.median, b.p99);
  // Eight pauses of the frequency entry and one status exchange read back.
  const double bound = 8 * fastDelay * 1.05 + 32 * 10 / 1200.0;
  std::vector<double> sets;
  for (int i = 0; i < 20; ++i) {
    const double t = wallSeconds();
    const std::string answer =
        xmlrpcCall(kept, "main.set_frequency",
                   i % 2 ? "<double>7074000</double>" : "<double>7075000</double>");
    sets.push_back(wallSeconds() - t);
    if (answer.find("<double>707") == std::string::npos) {
      std::fprintf(stderr, "main.set_frequency failed: %s\n", answer.c_str());
      return;
    }
  }
  const Spread r = spread(sets);
  std::printf(
      "XML-RPC main.set_frequency end to end: median %.3f s, worst %.3f s against %.3f s "
      "(pauses x 1.05 + one exchange) (20)\n",
      r.median, *std::max_element(sets.begin(), sets.end()), bound);
}

bool atPrompt(VtermSession& term) {
  return term.waitUntil([&] { return term.row(15).find("SELECT:?") != std::string::npos; }, 10);
}

// The console serving on a free port, against the simulator at 1200 baud, at the default fast
// delay.
struct ServedConsole {
  TempDir dir;
  int port = freePort();
  std::unique_ptr<SimProcess> sim;
  std::unique_ptr<VtermSession> term;

  bool start() {
    settings(dir.path, ".477");
    sim = std::make_unique<SimProcess>(dir.path, std::vector<std::string>{"--line-rate", "1200"});
    term = std::make_unique<VtermSession>(
        std::vector<std::string>{binary("torvek")},
        std::vector<std::string>{"PARAGON_PORT=" + sim->link(), "PARAGON_POLL=2",
                                 "PARAGON_RIGCTLD=" + std::to_string(port)},
        dir.path);
    if (!atPrompt(*term)) {
      std::fprintf(stderr, "torvek did not show its panel\n%s", term->screen().c_str());
      return false;
    }
    term->pump(1.0);  // settled at its prompt
    return true;
  }
};

int console() {
  ServedConsole served;
  if (!served.start()) return 1;
  VtermSession& term = *served.term;
  const int port = served.port;
  const double cpu0 = cpuOf(term.pid()), t0 = wallSeconds();
  term.pump(30.0);
  const double wall = wallSeconds() - t0, cpu = cpuOf(term.pid()) - cpu0;
  std::printf("console idle, server on, poll 2 s, %.1f s: %.3f s CPU = %.3f %% of a core\n", wall,
              cpu, 100 * cpu / wall);
  std::printf("console peak RSS: %ld kB\n", statusKb(term.pid(), "VmHWM"));
  reads("console", port);
  term.typeText("q");
  term.waitExit(5);
  return 0;
}

int server() {
  TempDir dir;
  settings(dir.path, ".05");
  SimProcess sim(dir.path, {"--log", dir.path + "/sim.log"});
  const int port = freePort(), xmlrpc = freePort();
  RigdProcess rigd(dir.path, {"--listen", std::to_string(port), "--xmlrpc", std::to_string(xmlrpc)},
                   {"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=2"});
  if (!rigd.said("serving the radio")) {
    std::fprintf(stderr, "paragon-rigd did not start\n%s", rigd.errors().c_str());
    return 1;
  }
  reads("paragon-rigd", port);
  xmlrpcFigures(xmlrpc, 0.05);

  // "F": six keys ("07W074" or "07W075"), the empty line and "@", each followed by the fast
  // delay, and one status exchange read back: the floor is eight pauses.
  RigClient c(port);
  const double floor = 8 * 0.05;
  std::vector<double> ratios;
  for (int i = 0; i < 20; ++i) {
    const double t = wallSeconds();
    const std::string answer = c.ask(i % 2 ? "F 7074000" : "F 7075000");
    const std::string readBack = c.ask("f");
    const double took = wallSeconds() - t;
    if (answer != "RPRT 0\n" || readBack.empty()) {
      std::fprintf(stderr, "F failed: %s %s\n", answer.c_str(), readBack.c_str());
      return 1;
    }
    ratios.push_back(took / floor);
  }
  const Spread r = spread(ratios);
  std::printf(
      "F end to end against its %.2f s of pauses (fast delay 0.05): median ratio %.4f, "
      "worst %.4f (20)\n",
      floor, r.median, *std::max_element(ratios.begin(), ratios.end()));

  // 100 clients that each send a set and close at once: the sets keyed for them (goal 0; a set
  // already being typed when its client's close arrives finishes), then a live client's set
  // against its pauses and one exchange.
  for (int i = 0; i < 100; ++i) {
    RigClient gone(port);
    gone.send("F " + std::to_string(7010000 + i * 100) + "\n");  // 7.0100 to 7.0199 MHz
  }
  usleep(500'000);
  const double live0 = wallSeconds();
  const std::string liveAnswer = c.ask("F 7074000", 30);
  const double live = wallSeconds() - live0;
  usleep(200'000);
  std::ifstream logFile(dir.path + "/sim.log");
  int keyed = 0;
  for (std::string line; std::getline(logFile, line);)
    if (line.find("frequency 07.01") != std::string::npos) ++keyed;
  std::printf(
      "100 clients that set and closed: %d sets keyed for them (goal 0); a live set %s in "
      "%.3f s against %.3f s of pauses and one exchange (goal ratio at most 1.05)\n",
      keyed, liveAnswer == "RPRT 0\n" ? "answered" : "NOT answered", live,
      floor + 32 * 10 / 1200.0);

  const int fd0 = openDescriptors(rigd.pid());
  const long rss0 = statusKb(rigd.pid(), "VmRSS");
  const double t0 = wallSeconds();
  for (int i = 0; i < 10000; ++i) {
    RigClient once(port);
    once.ask("v");
  }
  usleep(200'000);  // the last connections' ends reach the server
  std::printf("10000 connections in %.1f s: descriptors %d -> %d, RSS %ld -> %ld kB\n",
              wallSeconds() - t0, fd0, openDescriptors(rigd.pid()), rss0,
              statusKb(rigd.pid(), "VmRSS"));
  std::printf("paragon-rigd peak RSS: %ld kB\n", statusKb(rigd.pid(), "VmHWM"));
  return 0;
}

// The frequency entry's pauses: its keys ("14W074", with the hundreds and tens of hertz after
// when not zero), the empty line and "@", each followed by the fast delay.
double setFloor(const std::string& hz, double fastDelay) {
  const std::string tail = hz.substr(hz.size() - 3, 2);
  const int keys = 6 + (tail == "00" ? 0 : 2);
  return (keys + 2) * fastDelay;
}

// One status exchange at 1200 baud: the request and the 30 bytes of the answer, ten bits each.
constexpr double kExchangeSeconds = 31 * 10 / 1200.0;

// Seconds from the operator's Ins to the frequency dialog on the screen; Esc leaves it.
double insDelay(VtermSession& term) {
  const double t = wallSeconds();
  term.typeKey(VTERM_KEY_INS);
  if (!term.waitForText("Enter Frequency", 30)) return -1;
  const double took = wallSeconds() - t;
  term.typeKey(VTERM_KEY_ESCAPE);
  atPrompt(term);
  return took;
}

int digitalModeSession() {
  const double fastDelay = 0.477;
  ServedConsole served;
  if (!served.start()) return 1;
  VtermSession& term = *served.term;
  const int port = served.port;
  const double cpu0 = cpuOf(term.pid()), t0 = wallSeconds();
  RigClient client(port);
  std::vector<double> readMs;
  const auto read = [&](const std::string& line) {
    const double t = wallSeconds();
    const std::string answer = client.ask(line);
    readMs.push_back((wallSeconds() - t) * 1000);
    return answer;
  };
  read("\\get_powerstat");
  read("\\chk_vfo");
  client.send("\\dump_state\n");
  client.readUntil("done\n");
  bool setsWithin = true;
  for (const std::string hz : {"14074000", "14074055", "14074000"}) {
    const double t = wallSeconds();
    const std::string answer = client.ask("F " + hz, 30);
    const double took = wallSeconds() - t,
                 bound = setFloor(hz, fastDelay) * 1.05 + kExchangeSeconds;
    std::printf("digital-mode start: F %s %s in %.3f s (pauses %.3f s, bound %.3f s)\n", hz.c_str(),
                answer == "RPRT 0\n" ? "answered" : "FAILED", took, setFloor(hz, fastDelay), bound);
    setsWithin = setsWithin && took <= bound && answer == "RPRT 0\n";
    term.pump(0.05);
  }
  int negative = 0;
  const double pollStart = wallSeconds();
  while (wallSeconds() - pollStart < 30) {
    for (const std::string line : {"v", "s", "f", "m"})
      if (read(line).find("RPRT -") != std::string::npos) ++negative;
    term.pump(1.0);
  }
  const double wall = wallSeconds() - t0, cpu = cpuOf(term.pid()) - cpu0;
  const Spread r = spread(readMs);
  std::printf("digital-mode session, %.1f s: console %.3f s CPU = %.3f %% of a core\n", wall, cpu,
              100 * cpu / wall);
  std::printf("digital-mode reads: median %.3f ms, 99th %.3f ms (%zu), %d negative answers\n",
              r.median, r.p99, readMs.size(), negative);
  std::printf("digital-mode sets within their pauses x 1.05 + one exchange: %s\n",
              setsWithin ? "yes" : "no");

  // Twenty clients send one set each; the operator types Ins behind them.
  std::vector<std::unique_ptr<RigClient>> flood;
  for (int i = 0; i < 20; ++i) {
    flood.push_back(std::make_unique<RigClient>(port));
    flood.back()->send(i % 2 ? "F 7074000\n" : "F 7075000\n");
  }
  term.pump(0.2);
  const double underFlood = insDelay(term);
  int busy = 0;
  for (auto& c : flood)
    if (c->readUntil("\n", 30).find("RPRT -14") != std::string::npos) ++busy;
  std::printf(
      "operator's key under a flood of 20 sets: %.3f s (one set %.3f s); %d sets answered busy "
      "behind the dialog\n",
      underFlood, setFloor("7074000", fastDelay) + kExchangeSeconds, busy);

  // The operator's key at moments spread over the poll's period, some during its exchange.
  double longest = 0;
  for (int i = 0; i < 12; ++i) {
    term.pump(0.37);
    longest = std::max(longest, insDelay(term));
  }
  std::printf("operator's key during polls at 1200 baud: longest %.3f s (one exchange %.3f s)\n",
              longest, kExchangeSeconds);
  term.typeText("q");
  term.waitExit(5);
  return 0;
}

}  // namespace

int main() {
  if (const int status = server()) return status;
  if (const int status = console()) return status;
  return digitalModeSession();
}
