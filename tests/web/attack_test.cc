// The station and the radio's other servers under a mixed attack for a minute (the seconds in
// PARAGON_ATTACK_SECONDS when given): pages vanishing with their sets pending, logouts said twice,
// slow and silent connections, junk over HTTP, XML-RPC and rigctld, while the program's thread
// carries the sets out. Run under the sanitizers as every unit test is: it ends with no report,
// and with every place freed.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "network/flrig_server.h"
#include "network/rigctld_server.h"
#include "support/page_client.h"
#include "support/radio_views.h"
#include "support/rig_client.h"
#include "support/temp_dir.h"
#include "web/web_station.h"

namespace paragon::web {
namespace {

using Clock = std::chrono::steady_clock;

std::string cookieOf(const std::string& answer) {
  const auto at = answer.find("Set-Cookie: paragon_session=");
  if (at == std::string::npos) return "";
  return answer.substr(at + 12, answer.find(';', at) - at - 12);
}

std::string request(int port, const std::string& method, const std::string& target,
                    const std::string& headers = "", const std::string& body = "") {
  testing::RigClient c(port);
  c.send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nConnection: close\r\nOrigin: http://127.0.0.1:" + std::to_string(port) + "\r\n" +
         headers + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body);
  return c.readUntil("</html>\n", 10);
}

template <typename Condition>
bool within(double seconds, Condition condition) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!condition() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return condition();
}

TEST(Attack, AMinuteOfMixedAttackLeavesEveryPlaceFree) {
  const char* given = std::getenv("PARAGON_ATTACK_SECONDS");
  const double seconds = given ? std::atof(given) : 60;
  testing::TempDir dir;
  UserAccounts accounts;
  for (const char* name : {"alice", "carol", "dave"})
    accounts.put(name, Role::Control, "attack-pw-1");
  accounts.write(dir.path + "/users");
  RigService rig;
  const RadioView view = testing::usbView();
  rig.publish(&view.status);
  rig.setReady(true);
  auto station = std::make_unique<WebStation>(
      rig, StationSettings{{"127.0.0.1", 0}, std::nullopt, dir.path + "/users", "W1AW", dir.path},
      nullptr);
  auto flrig = std::make_unique<FlrigServer>(rig, ListenAddress{"127.0.0.1", 0}, nullptr);
  auto rigctld = std::make_unique<RigctldServer>(rig, ListenAddress{"127.0.0.1", 0}, nullptr);
  const int web = station->port(), xml = flrig->port(), rigPort = rigctld->port();

  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  std::atomic<bool> over{false};
  std::atomic<int> carried{0}, pagesOpened{0};
  std::vector<std::thread> threads;
  // The program's thread: a set at a time, as slowly as keys go to a radio.
  threads.emplace_back([&] {
    while (!over) {
      rig.carryOutNextSet([&](const RadioSet&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ++carried;
        return rig::kOk;
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // Pages of three users that take control, send sets and go every way, logouts said twice.
  for (const char* user : {"alice", "carol", "dave"})
    threads.emplace_back([&, user] {
      std::mt19937 random(static_cast<unsigned>(user[0]));
      std::string cookie;
      while (Clock::now() < deadline) {
        if (cookie.empty()) {
          cookie = cookieOf(request(web, "POST", "/login", "",
                                    "user=" + std::string(user) + "&password=attack-pw-1"));
          if (cookie.empty()) continue;  // asked to come again while others are checked
        }
        std::vector<std::unique_ptr<testing::PageClient>> pages;
        for (int i = 0; i < 3; ++i) {
          pages.push_back(std::make_unique<testing::PageClient>(web, cookie));
          pages.back()->answerClose = random() % 3 != 0;
          if (pages.back()->open()) ++pagesOpened;
        }
        pages[0]->sendText(R"({"type":"take"})");
        for (int i = 0; i < 6; ++i)
          pages[random() % 3]->sendText(R"({"type":"set","id":)" + std::to_string(i) +
                                        R"(,"what":"frequency","mhz":"7.0)" + std::to_string(i) +
                                        "\"}");
        pages[1]->sendText(std::string(200, '[') + std::string(200, ']'));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 100));
        switch (random() % 3) {
          case 0:
            for (auto& p : pages) p->vanish();
            break;
          case 1:
            request(web, "POST", "/logout", "Cookie: " + cookie + "\r\n");
            request(web, "POST", "/logout", "Cookie: " + cookie + "\r\n");
            cookie.clear();
            break;
          default: pages.resize(1); break;  // two tabs closed, one left to the next round
        }
      }
    });
  // Slow and silent connections to every server, junk, and what a browser's page can send.
  threads.emplace_back([&] {
    std::mt19937 random(7);
    while (Clock::now() < deadline) {
      std::vector<std::unique_ptr<testing::RigClient>> held;
      for (int i = 0; i < 40; ++i) {
        const int port = i % 3 == 0 ? web : i % 3 == 1 ? xml : rigPort;
        held.push_back(std::make_unique<testing::RigClient>(port));
        if (i % 2) held.back()->send("POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le");
      }
      std::string junk(300, '\0');
      for (char& c : junk) c = static_cast<char>(random());
      for (const int port : {web, xml, rigPort}) {
        testing::RigClient j(port);
        j.send(junk + "\r\n\r\n");
      }
      testing::RigClient form(rigPort);
      form.send("POST / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\nF 7023450\n");
      testing::RigClient rigSet(rigPort);
      rigSet.send("F 7074000\nf\n");  // and gone before its answer
      testing::RigClient xmlSet(xml);
      const std::string call =
          "<?xml version=\"1.0\"?><methodCall><methodName>main.set_frequency</methodName>"
          "<params><param><value><double>7074000</double></value></param></params></methodCall>";
      xmlSet.send(
          "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
          "Content-Length: " +
          std::to_string(call.size()) + "\r\n\r\n" + call);
      std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 700));
    }
  });
  for (std::size_t i = 1; i < threads.size(); ++i) threads[i].join();
  EXPECT_GT(pagesOpened.load(), 30);
  EXPECT_GT(carried.load(), 0);
  // Every place freed: the pages (a close unanswered is dropped in 5 s), the connections, the
  // rigctld clients, and the sets of everyone gone.
  EXPECT_TRUE(within(10, [&] { return station->pages() == 0; })) << station->pages();
  EXPECT_TRUE(within(10, [&] { return station->connections() == 0; })) << station->connections();
  EXPECT_TRUE(within(10, [&] { return flrig->connections() == 0; })) << flrig->connections();
  EXPECT_TRUE(within(10, [&] { return rigctld->clients() == 0; })) << rigctld->clients();
  EXPECT_TRUE(within(10, [&] { return rig.waitingSets() == 0; })) << rig.waitingSets();
  over = true;
  threads[0].join();
  // And each still serves.
  EXPECT_NE(request(web, "GET", "/login").find("200 OK"), std::string::npos);
  testing::RigClient client(rigPort);
  EXPECT_EQ(client.ask("f"), "14250000\n");
  station.reset();
  flrig.reset();
  rigctld.reset();
}

}  // namespace
}  // namespace paragon::web
