#include "platform/line_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/rig_client.h"

namespace paragon {
namespace {

LineServer::Reply echo(LineServer::ClientId, std::string_view line) {
  return {LineServer::Reply::Kind::Answer, std::string(line) + "\n"};
}

// A connection is never closed for its silence alone, trickling bytes or not: a client that
// sends only when its operator tunes keeps its place. A client gone is told to the program.
TEST(LineServer, NoConnectionIsClosedForItsSilenceAndOneGoneIsTold) {
  std::vector<LineServer::ClientId> gone;
  std::mutex guard;
  LineServer server({"127.0.0.1", 0}, echo, nullptr, {}, [&](LineServer::ClientId id) {
    const std::lock_guard lock(guard);
    gone.push_back(id);
  });
  testing::RigClient silent{server.port()}, trickling{server.port()};
  trickling.send("f");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(silent.ask("still"), "still\n");
  trickling.send("\n");
  EXPECT_EQ(trickling.readUntil("\n", 2), "f\n");
  {
    testing::RigClient leaving{server.port()};
    EXPECT_EQ(leaving.ask("bye"), "bye\n");
  }
  for (int i = 0; i < 50; ++i) {
    {
      const std::lock_guard lock(guard);
      if (!gone.empty()) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::lock_guard lock(guard);
  EXPECT_EQ(gone.size(), 1u);
}

// At the limit, the connection idle the longest makes room for a new one.
TEST(LineServer, AtTheLimitTheLongestIdleMakesRoom) {
  LineServer server({"127.0.0.1", 0}, echo, nullptr);
  std::vector<std::unique_ptr<testing::RigClient>> clients;
  for (std::size_t i = 0; i < LineServer::kMostClients; ++i) {
    clients.push_back(std::make_unique<testing::RigClient>(server.port()));
    ASSERT_EQ(clients.back()->ask("hello"), "hello\n") << i;  // each connected in turn
  }
  // The first sends again: the second is now the one idle the longest.
  EXPECT_EQ(clients[0]->ask("again"), "again\n");
  testing::RigClient late{server.port()};
  EXPECT_EQ(late.ask("room?"), "room?\n");
  EXPECT_TRUE(clients[1]->closedByServer(2));
  EXPECT_EQ(clients[0]->ask("kept"), "kept\n");
}

// A host is logged when it first connects; the connections after it are counted, not logged
// one by one (a client that connects for every command would be two lines a command).
TEST(LineServer, AHostIsLoggedOnceNotEveryConnection) {
  std::vector<std::string> lines;
  std::mutex guard;
  LineServer server({"127.0.0.1", 0}, echo, [&](std::string_view line) {
    const std::lock_guard lock(guard);
    lines.emplace_back(line);
  });
  for (int i = 0; i < 5; ++i) {
    testing::RigClient client{server.port()};
    EXPECT_EQ(client.ask("f"), "f\n");
    client.send("");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const std::lock_guard lock(guard);
  int connected = 0;
  for (const std::string& line : lines)
    if (line.find("connected") != std::string::npos) ++connected;
  EXPECT_EQ(connected, 1) << lines.size();
  EXPECT_LE(lines.size(), 2u);  // its coming and its going
}

// Lines "S..." are sets answered Later; a newer set replaces one still waiting, and the same
// set sent again while it is carried out is answered with its answer, not served twice.
TEST(LineServer, ANewerSetReplacesAWaitingOneAndAResentSetIsAnsweredOnce) {
  std::vector<std::string> served;
  std::mutex guard;
  const auto later = [&](LineServer::ClientId, std::string_view line) {
    const std::lock_guard lock(guard);
    served.emplace_back(line);
    return line.starts_with("S") ? LineServer::Reply{LineServer::Reply::Kind::Later, {}}
                                 : echo(0, line);
  };
  const auto sameKind = [](std::string_view a, std::string_view b) {
    return a.starts_with("S") && b.starts_with("S");
  };
  LineServer server({"127.0.0.1", 0}, later, nullptr, sameKind);
  testing::RigClient client{server.port()};
  client.send("S1\n");
  const auto servedNow = [&] {
    const std::lock_guard lock(guard);
    return served;
  };
  for (int i = 0; i < 100 && servedNow().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  client.send("S1\nS2\nS3\nf\n");  // S1 again, then two newer sets and a read
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server.answer(1, "A1\n");
  for (int i = 0; i < 100 && servedNow().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  server.answer(1, "A3\n");
  EXPECT_EQ(client.readUntil("f\n"), "A1\nA1\nA3\nA3\nf\n");
  EXPECT_EQ(servedNow(), (std::vector<std::string>{"S1", "S3", "f"}));
}

// A burst of short connections (each sends a line and closes) makes no idle client leave: the
// ones that left are let go before anyone is made to make room.
TEST(LineServer, ABurstOfShortConnectionsMakesNoIdleClientLeave) {
  LineServer server({"127.0.0.1", 0}, echo, nullptr);
  testing::RigClient idle{server.port()};
  EXPECT_EQ(idle.ask("first"), "first\n");
  for (int i = 0; i < 200; ++i) {
    testing::RigClient brief{server.port()};
    brief.send("x\n");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(idle.ask("still here"), "still here\n");
}

// A client that leaves while its answer is owed (it sent a set and closed) is gone at once: the
// program is told, and its place is free; the answer, when it comes, goes nowhere.
TEST(LineServer, AClientThatLeavesWhileOwedIsGoneAtOnce) {
  std::vector<LineServer::ClientId> gone;
  std::mutex guard;
  const auto later = [](LineServer::ClientId, std::string_view) {
    return LineServer::Reply{LineServer::Reply::Kind::Later, {}};
  };
  LineServer server({"127.0.0.1", 0}, later, nullptr, {}, [&](LineServer::ClientId id) {
    const std::lock_guard lock(guard);
    gone.push_back(id);
  });
  {
    testing::RigClient leaving{server.port()};
    leaving.send("S\n");
  }
  const auto goneNow = [&] {
    const std::lock_guard lock(guard);
    return gone;
  };
  for (int i = 0; i < 200 && goneNow().empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(goneNow(), std::vector<LineServer::ClientId>{1});
  server.answer(1, "late\n");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(server.clientCount(), 0u);
}

// With every place taken by a client that waits for its answer, new connections are refused:
// the first refusal is logged, the rest are counted, not logged one by one.
TEST(LineServer, RefusalsAreCountedNotLoggedOneByOne) {
  std::vector<std::string> lines;
  std::mutex guard;
  const auto later = [](LineServer::ClientId, std::string_view) {
    return LineServer::Reply{LineServer::Reply::Kind::Later, {}};
  };
  LineServer server({"127.0.0.1", 0}, later, [&](std::string_view line) {
    const std::lock_guard lock(guard);
    lines.emplace_back(line);
  });
  std::vector<std::unique_ptr<testing::RigClient>> waiting;
  for (std::size_t i = 0; i < LineServer::kMostClients; ++i) {
    waiting.push_back(std::make_unique<testing::RigClient>(server.port()));
    waiting.back()->send("S\n");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  for (int i = 0; i < 20; ++i) {
    testing::RigClient refused{server.port()};
    EXPECT_TRUE(refused.closedByServer(2)) << i;
  }
  const std::lock_guard lock(guard);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(),
                    [](const std::string& l) { return l.find("refused") != std::string::npos; }),
      1);
}

// A churn of new connections at the limit makes the idle ones room in turn: the first closed is
// logged, the rest counted, not logged one by one.
TEST(LineServer, EvictionsAreCountedNotLoggedOneByOne) {
  std::vector<std::string> lines;
  std::mutex guard;
  LineServer server({"127.0.0.1", 0}, echo, [&](std::string_view line) {
    const std::lock_guard lock(guard);
    lines.emplace_back(line);
  });
  std::vector<std::unique_ptr<testing::RigClient>> idle;
  for (std::size_t i = 0; i < LineServer::kMostClients + 40; ++i) {
    idle.push_back(std::make_unique<testing::RigClient>(server.port()));
    EXPECT_EQ(idle.back()->ask("x"), "x\n") << i;
  }
  const std::lock_guard lock(guard);
  EXPECT_EQ(std::count_if(
                lines.begin(), lines.end(),
                [](const std::string& l) { return l.find("to make room") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace paragon
