// The console with its network server, on the fake platform: the sets a client sends are
// carried out only at the prompt, the reads are answered whatever the console is doing, and
// the panel follows the radio while nobody types.
#include "radio/rig_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/console_fixture.h"
#include "console/main_loop.h"
#include "network/rigctld_server.h"
#include "platform/fault.h"
#include "platform/wakeup.h"
#include "support/rig_client.h"

namespace paragon::console {
namespace {

struct ServedConsole : ConsoleFixture {
  RigService rig;
  RigctldServer server{rig, {"127.0.0.1", 0}, nullptr};
  testing::RigClient client{server.port()};
  int idleWaits = 0;

  ServedConsole() {
    c.rig = &rig;
    c.statusSeen = [this](const DecodedStatus* s) { rig.publish(s); };
    verifyOff();
  }

  // At each idle wait of the prompt, `step` runs with the wait's number; the console quits
  // when it returns false.
  void atPrompt(const std::function<bool(int, const Wakeup*)>& step) {
    t.keyboard.idle = [this, step](double, const Wakeup* wake) {
      if (!step(++idleWaits, wake)) t.keyboard.type("q");
    };
  }
};

TEST_F(ServedConsole, ASetAtThePromptIsCarriedOutAndThePanelShowsIt) {
  std::string answer, readBack;
  atPrompt([&](int n, const Wakeup* wake) {
    if (n == 1) {
      client.send("F 7074010\n");
      EXPECT_TRUE(wake->wait(5));  // the server has handed it over
      return true;
    }
    answer = client.readOnce();
    readBack = client.ask("f");
    return false;
  });
  EXPECT_EQ(runConsole(c), 0);
  EXPECT_EQ(answer, "RPRT 0\n");
  EXPECT_EQ(readBack, "7074010\n");
  EXPECT_EQ(radio.vfo(0).frequency, 707401);
  // Typed as the frequency dialog types it, with the tens of hertz after the kHz.
  EXPECT_NE(wire.find("07W07401@\\"), std::string::npos) << wire;
  EXPECT_TRUE(t.keyboard.everShowed("07.074.01"));
}

TEST_F(ServedConsole, TheModeVfoAndSplitSetsTypeTheRadiosKeys) {
  std::vector<std::string> answers;
  const std::vector<std::string> sets = {"M CW 300", "V VFOB", "S 1 VFOA", "S 1 VFOB", "M USB"};
  atPrompt([&](int n, const Wakeup* wake) {
    if (n > 1) answers.push_back(client.readOnce());
    if (n > static_cast<int>(sets.size())) return false;
    client.send(sets[static_cast<std::size_t>(n - 1)] + "\n");
    EXPECT_TRUE(wake->wait(5));
    return true;
  });
  runConsole(c);
  // S 1 VFOB while VFO B is in use: the radio transmits on the other one, so it is refused.
  EXPECT_EQ(answers, (std::vector<std::string>{"RPRT 0\n", "RPRT 0\n", "RPRT 0\n", "RPRT -1\n",
                                               "RPRT 0\n"}));
  EXPECT_EQ(radio.activeVfo(), 1);
  EXPECT_EQ(radio.vfo(1).mode, sim::Mode::Usb);  // VFO B was LSB
  EXPECT_EQ(radio.vfo(0).mode, sim::Mode::Cw);   // VFO A kept the mode set before the change
  EXPECT_EQ(radio.vfo(0).filter, sim::Filter::F025);
  EXPECT_NE(wire.find("PV\\F\\J\\"), std::string::npos) << wire;
}

// The operator comes first: between two sets the console looks at the keyboard, and a key
// typed meanwhile is taken before the next set, which is then busy.
TEST_F(ServedConsole, AKeyTypedBetweenTwoSetsComesBeforeTheSecond) {
  testing::RigClient other{server.port()};
  atPrompt([&](int n, const Wakeup*) {
    if (n == 1) {
      client.send("F 7074000\n");
      other.send("F 3573000\n");
      for (int i = 0; i < 500 && rig.waitingSets() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      EXPECT_EQ(rig.waitingSets(), 2u);
      return true;
    }
    return false;  // the operator's Q, after the first set
  });
  runConsole(c);
  EXPECT_EQ(client.readOnce(), "RPRT 0\n");
  EXPECT_EQ(other.readOnce(), "RPRT -14\n");
  EXPECT_EQ(radio.vfo(0).frequency, 707400);
}

// A set cut short (the radio fell silent before its read-back) is answered with its error, and
// the next set sends CLEAR before its own keys, in case an entry was left half-typed.
TEST_F(ServedConsole, ASetCutShortIsClearedBeforeTheNextSet) {
  bool escaped = false;
  t.keyboard.beforeRead = [&] {
    if (escaped || t.screen.dump().find("Press ESC") == std::string::npos) return;
    escaped = true;
    silent = false;  // the radio answers again when the operator has seen the error
    t.keyboard.key(kEsc);
  };
  std::string first, second;
  c.pollSeconds = 2;  // a poll brings the radio back into the reads after the error
  t.keyboard.idle = [&](double, const Wakeup* wake) {
    ++idleWaits;
    if (idleWaits == 1) {
      silent = true;
      client.send("F 7074000\n");
      EXPECT_TRUE(wake->wait(5));
    } else if (idleWaits == 2) {
      first = client.readOnce();
      t.clock.sleep(c.pollSeconds);  // until the poll is due
    } else if (idleWaits == 3) {
      wire.clear();
      client.send("V VFOB\n");
      EXPECT_TRUE(wake->wait(5));
    } else {
      second = client.readOnce();
      t.keyboard.type("q");
    }
  };
  testing::runScript([&] { runConsole(c); });
  EXPECT_EQ(first, "RPRT -5\n");
  EXPECT_EQ(second, "RPRT 0\n");
  EXPECT_EQ(wire.substr(0, 2), "=F") << wire;
}

TEST_F(ServedConsole, WhileADialogRunsReadsAreAnsweredAndSetsAreBusy) {
  std::string during, set, extendedSet;
  t.keyboard.beforeRead = [&] {
    if (!during.empty() || !t.keyboard.screen || t.keyboard.keys.empty()) return;
    if (t.keyboard.waits.empty() || !t.keyboard.waits.back().shows("Enter Frequency")) return;
    during = client.ask("f");
    set = client.ask("F 7074000");
    extendedSet = client.ask("+M LSB 2400");
  };
  t.keyboard.extended(scan::kIns).type("21.2\r");  // the frequency dialog, verify off
  t.keyboard.type("q");
  const std::string before = wire;
  runConsole(c);
  EXPECT_EQ(during, "14250000\n");
  EXPECT_EQ(set, "RPRT -14\n");
  EXPECT_EQ(extendedSet, "set_mode: LSB 2400\nRPRT -14\n");
  // Only the operator's frequency reached the radio.
  EXPECT_EQ(radio.vfo(0).frequency, 2120000);
  EXPECT_EQ(wire.find("07W074"), std::string::npos) << wire;
  EXPECT_EQ(radio.vfo(0).mode, sim::Mode::Usb);
}

TEST_F(ServedConsole, ARadioThatStopsAnsweringMakesTheReadsSaySo) {
  std::string before, after;
  atPrompt([&](int n, const Wakeup* wake) {
    before = client.ask("f");
    silent = true;
    client.send("F 7074000\n");
    EXPECT_TRUE(wake->wait(5));
    return n == 1;
  });
  testing::runScript([&] { runConsole(c); });
  after = client.readOnce();
  EXPECT_EQ(before, "14250000\n");
  EXPECT_EQ(after, "RPRT -5\n");  // the set's read-back timed out
  EXPECT_EQ(client.ask("f"), "RPRT -5\n");
  EXPECT_EQ(client.ask("V VFOB"), "RPRT -5\n");  // nothing is typed to a radio that is not there
}

// The server alone, as the program's thread drives it: a status published, the prompt reached
// and left, sets carried out or failing.
DecodedStatus usb(long frequency = 1425000) {
  DecodedStatus status;
  status.frequency = frequency;
  status.mode = findMode("USB ");
  return status;
}

struct BareService : ::testing::Test {
  RigService rig;
  RigctldServer server{rig, {"127.0.0.1", 0}, nullptr};
  BareService() {
    const DecodedStatus status = usb();
    rig.publish(&status);
    rig.setReady(true);
  }
  // Waits (up to five seconds) until `count` sets are queued for the program's thread.
  bool queued(std::size_t count) {
    for (int i = 0; i < 500 && rig.waitingSets() < count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return rig.waitingSets() == count;
  }
};

TEST_F(BareService, SetsStillWaitingWhenThePromptIsLeftAreBusy) {
  testing::RigClient client{server.port()};
  // The second line waits behind the first, whose answer is owed by the program's thread.
  client.send("F 7074000\nV VFOB\n");
  ASSERT_TRUE(queued(1));
  rig.setReady(false);
  EXPECT_EQ(client.readUntil("RPRT -14\nRPRT -14\n"), "RPRT -14\nRPRT -14\n");
  EXPECT_EQ(rig.waitingSets(), 0u);
}

TEST_F(BareService, ARadioFailureAnswersTheFailingSetAndTheOnesBehindIt) {
  struct Case {
    int code;
    const char* failing;
  };
  for (const Case& k :
       {Case{errc::kDeviceTimeout, "RPRT -5\n"}, Case{errc::kDeviceIoError, "RPRT -6\n"}}) {
    testing::RigClient first{server.port()}, second{server.port()};
    first.send("F 7074000\n");
    ASSERT_TRUE(queued(1));
    second.send("M LSB 2400\n");
    ASSERT_TRUE(queued(2));
    int carriedOut = 0;
    EXPECT_THROW(rig.carryOutNextSet([&](const RadioSet&) -> int {
      ++carriedOut;
      throw Fault(k.code, "COM1");
    }),
                 Fault);
    EXPECT_EQ(carriedOut, 1) << k.code;
    EXPECT_EQ(first.readOnce(), k.failing) << k.code;
    EXPECT_EQ(second.readOnce(), "RPRT -14\n") << k.code;
    EXPECT_EQ(rig.waitingSets(), 0u);
  }
}

// A set that comes before the first status waits for it (the program is still starting), and is
// answered a time-out if the radio never answered; a status outside the radio's ranges (line
// noise decoded) is not served, and said once in the log.
TEST(RigServiceStart, SetsWaitForTheFirstStatusAndNoiseIsNotServed) {
  std::vector<std::string> logged;
  std::mutex guard;
  RigService rig{[&](std::string_view line) {
    const std::lock_guard lock(guard);
    logged.emplace_back(line);
  }};
  RigctldServer server{rig, {"127.0.0.1", 0}, nullptr};
  testing::RigClient early{server.port()};
  early.send("F 7074000\n");
  for (int i = 0; i < 500 && rig.waitingSets() < 1; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(rig.waitingSets(), 1u);
  const DecodedStatus first = usb();
  rig.publish(&first);
  rig.setReady(true);
  rig.carryOutNextSet([](const RadioSet& s) {
    EXPECT_EQ(s.hz, 7074000);
    return kSetDone;
  });
  EXPECT_EQ(early.readOnce(), "RPRT 0\n");
  const DecodedStatus noise = usb(4123111);  // 41.231.11 MHz: no frequency of this radio
  rig.publish(&noise);
  rig.publish(&noise);
  EXPECT_EQ(early.ask("f"), "RPRT -5\n");
  rig.publish(&first);
  EXPECT_EQ(early.ask("f"), "14250000\n");
  const std::lock_guard lock(guard);
  EXPECT_EQ(
      std::count_if(logged.begin(), logged.end(),
                    [](const std::string& l) { return l.find("outside") != std::string::npos; }),
      1);
  {
    RigService silent;
    RigctldServer silentServer{silent, {"127.0.0.1", 0}, nullptr};
    testing::RigClient client{silentServer.port()};
    client.send("F 7074000\n");
    for (int i = 0; i < 500 && silent.waitingSets() < 1; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    silent.publish(nullptr);  // the first request failed
    EXPECT_EQ(client.readOnce(), "RPRT -5\n");
  }
}

// --vfo: a client is in VFO mode from its start, as if it had sent set_vfo_opt 1.
TEST(RigServiceStart, VfoModeFromTheStart) {
  RigService rig;
  RigctldServer server{rig, {"127.0.0.1", 0}, nullptr, true};
  const DecodedStatus status = usb();
  rig.publish(&status);
  testing::RigClient client{server.port()};
  EXPECT_EQ(client.ask("\\chk_vfo"), "1\n");
  EXPECT_EQ(client.ask("f VFOA"), "14250000\n");
}

struct PolledConsole : ConsoleFixture {
  int idleWaits = 0;
  std::vector<double> sleeps;
  PolledConsole() { verifyOff(); }
};

TEST_F(PolledConsole, ThePanelFollowsADialTurnedAtTheRadio) {
  c.pollSeconds = 2;
  t.keyboard.idle = [&](double seconds, const Wakeup*) {
    sleeps.push_back(seconds);
    t.clock.sleep(seconds);                     // nobody types for the whole period
    if (++idleWaits == 2) radio.turnDial(100);  // 1 kHz up by hand
    if (idleWaits == 4) t.keyboard.type("q");
  };
  runConsole(c);
  EXPECT_TRUE(t.keyboard.everShowed("14.251.00"));
  EXPECT_GE(sleeps.size(), 3u);
  for (double s : sleeps) EXPECT_LE(s, 2.0);
  // One status request a period while nobody types, besides those of the commands.
  EXPECT_EQ(wire, "\\=\\\\\\");
}

// A poll nobody asked for that finds the radio silent: no error box and no tone, one notice
// while it stays silent, taken away with the panel redrawn by the next dump that arrives.
TEST_F(PolledConsole, ARadioThatStopsAnsweringAPollIsOneQuietNotice) {
  c.pollSeconds = 2;
  const std::string notice = "the radio is not answering since";
  int noticesShown = 0, tones = -1;
  std::string afterwards;  // the screen once the radio answered again
  t.keyboard.idle = [&](double seconds, const Wakeup*) {
    t.clock.sleep(seconds);
    ++idleWaits;
    if (idleWaits == 1) silent = true;
    if (t.screen.dump().find(notice) != std::string::npos) ++noticesShown;
    if (idleWaits == 4) {
      silent = false;
      radio.turnDial(100);
    }
    if (idleWaits == 6) {
      afterwards = t.screen.dump();
      tones = t.speaker.count(100);
      t.keyboard.type("q");
    }
  };
  runConsole(c);
  EXPECT_FALSE(t.keyboard.everShowed("Device/Printer/Paper ERROR!  Press ESC"));
  EXPECT_EQ(tones, 0);
  EXPECT_GE(noticesShown, 2);  // shown once, and kept while the radio stays silent
  EXPECT_EQ(afterwards.find(notice), std::string::npos);  // gone once a dump came
  EXPECT_NE(afterwards.find("14.251.00"), std::string::npos) << afterwards;  // the panel redrawn
}

TEST_F(PolledConsole, WithoutPollingOrServerTheConsoleWaitsOnlyForKeys) {
  t.keyboard.idle = [&](double, const Wakeup*) { ++idleWaits; };
  t.keyboard.type("q");
  runConsole(c);
  EXPECT_EQ(idleWaits, 0);
  EXPECT_EQ(wire, "\\=");
}

}  // namespace
}  // namespace paragon::console
