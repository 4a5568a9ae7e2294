// The browser station's HTTP side on a fake clock: the login and its hold, the session's
// cookie and its end, the pages behind it, and what another site's page may not do.
#include "web/web_station.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/whole_file.h"
#include "support/page_client.h"
#include "support/rig_client.h"
#include "support/temp_dir.h"

namespace paragon::web {
namespace {

struct Station : ::testing::Test {
  testing::TempDir dir;
  std::atomic<double> now{5000};  // the station's thread reads it
  RigService rig;
  std::unique_ptr<WebStation> station;

  Station() {
    UserAccounts accounts;
    accounts.put("alice", Role::Control, "right");
    accounts.put("carol", Role::Control, "carols-own");
    accounts.put("bob", Role::Watch, "bobs-own-pw");
    accounts.write(dir.path + "/users");
    station = std::make_unique<WebStation>(
        rig, StationSettings{{"127.0.0.1", 0}, std::nullopt, dir.path + "/users", "W1AW", dir.path},
        nullptr, [this] { return now.load(); });
  }

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(station->port()); }

  // One request on a connection of its own; the whole answer.
  std::string request(const std::string& method, const std::string& target,
                      const std::string& body = "", const std::string& headers = "") {
    testing::RigClient c(station->port());
    c.send(method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
           std::to_string(station->port()) + "\r\nConnection: close\r\n" + headers +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body);
    return c.readUntil("</html>\n", 5);
  }
  std::string login(const std::string& password, const std::string& from = "",
                    const std::string& user = "alice") {
    return request("POST", "/login", "user=" + user + "&password=" + password,
                   "Origin: " + (from.empty() ? origin() : from) + "\r\n");
  }
  // The count of open pages once it has fallen to `to` (or after `seconds`): a socket is counted
  // until its connection is closed, a moment after the page saw the close.
  std::size_t pagesFall(std::size_t to, double seconds = 3) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (station->pages() > to && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return station->pages();
  }
  static std::string cookieOf(const std::string& answer) {
    const auto at = answer.find("Set-Cookie: paragon_session=");
    if (at == std::string::npos) return "";
    const auto start = at + 12;
    return answer.substr(start, answer.find(';', start) - start);
  }
};

TEST_F(Station, ALoginGivesAStrictCookieThatOpensThePanelUntilLogout) {
  EXPECT_NE(request("GET", "/").find("303 See Other\r\n"), std::string::npos);
  const std::string answer = login("right");
  ASSERT_NE(answer.find("303 See Other"), std::string::npos) << answer;
  EXPECT_NE(answer.find("; Path=/; HttpOnly; SameSite=Strict\r\n"), std::string::npos) << answer;
  const std::string cookie = cookieOf(answer);
  ASSERT_EQ(cookie.size(), std::string("paragon_session=").size() + 64);
  const std::string panel = request("GET", "/", "", "Cookie: " + cookie + "\r\n");
  EXPECT_NE(panel.find("200 OK"), std::string::npos);
  EXPECT_NE(panel.find("id=\"frequency\""), std::string::npos);
  EXPECT_NE(panel.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
  request("POST", "/logout", "", "Origin: " + origin() + "\r\nCookie: " + cookie + "\r\n");
  EXPECT_NE(request("GET", "/", "", "Cookie: " + cookie + "\r\n").find("303"), std::string::npos);
  // Twelve hours end a session.
  const std::string again = cookieOf(login("right"));
  now = now + kSessionSeconds + 1;
  EXPECT_NE(request("GET", "/", "", "Cookie: " + again + "\r\n").find("303"), std::string::npos);
}

TEST_F(Station, FiveFailuresHoldTheUserForAMinuteOnTheStationsClock) {
  for (int i = 0; i < 5; ++i) {
    const std::string refused = login("wrong");
    EXPECT_NE(refused.find("401 Unauthorized"), std::string::npos) << i;
    EXPECT_NE(refused.find("Wrong user or password."), std::string::npos);
  }
  const std::string held = login("right");
  EXPECT_NE(held.find("429 Too Many Requests"), std::string::npos) << held;
  EXPECT_NE(held.find("Too many failed logins for this user: try again in 60 s."),
            std::string::npos)
      << held;
  now = now + 61;
  EXPECT_NE(login("right").find("303 See Other"), std::string::npos);
}

TEST_F(Station, AnotherSitesFormIsRefusedAndThePagesAreTheStationsOwn) {
  EXPECT_NE(login("right", "http://evil.example").find("403 Forbidden"), std::string::npos);
  EXPECT_NE(request("GET", "/station.js").find("text/javascript"), std::string::npos);
  EXPECT_NE(request("GET", "/panel.html").find("404"), std::string::npos);  // only behind "/"
  EXPECT_NE(request("GET", "/../etc/passwd").find("404"), std::string::npos);
}

// A thousand pages opened and closed every way, each with sets waiting, three users at once: the
// count of pages never passes what is open, and falls to none.
TEST_F(Station, AThousandPagesOpenedAndClosedEveryWayLeaveNone) {
  const char* users[][2] = {{"alice", "right"}, {"carol", "carols-own"}};
  std::string cookies[2];
  for (int u = 0; u < 2; ++u) cookies[u] = cookieOf(login(users[u][1], "", users[u][0]));
  std::vector<std::unique_ptr<testing::PageClient>> unanswered;
  for (int i = 0; i < 1000; ++i) {
    const int u = i % 2;
    auto p = std::make_unique<testing::PageClient>(station->port(), cookies[u]);
    ASSERT_TRUE(p->open()) << i << " " << p->answer();
    p->sendText(R"({"type":"take"})");
    p->sendText(R"({"type":"set","id":1,"what":"frequency","mhz":"7.074"})");
    p->sendText(R"({"type":"set","id":2,"what":"mode","mode":"CW"})");
    switch (i % 5) {
      case 0: p->vanish(); break;
      case 1:
        p->closeFromPage();
        EXPECT_TRUE(p->closedByStation());
        break;
      case 2:
        p->closeFromPage();
        p->vanish();
        break;
      case 3:  // the session ends (now and then: a login takes its time), its pages closed
        if (i % 25 != 3) {
          p->closeFromPage();
          break;
        }
        ASSERT_TRUE(p->waitFor("\"type\":\"control\""));
        request("POST", "/logout", "",
                "Origin: " + origin() + "\r\nCookie: " + cookies[u] + "\r\n");
        EXPECT_TRUE(p->closedByStation());
        cookies[u] = cookieOf(login(users[u][1], "", users[u][0]));
        break;
      default:  // the station's close never answered: dropped in its time
        if (unanswered.size() < 6) {
          p->answerClose = false;
          unanswered.push_back(std::move(p));
        }
    }
    EXPECT_LE(station->pages(), 2 * 8U) << i;  // two users, eight pages each at most
  }
  request("POST", "/logout", "", "Origin: " + origin() + "\r\nCookie: " + cookies[0] + "\r\n");
  request("POST", "/logout", "", "Origin: " + origin() + "\r\nCookie: " + cookies[1] + "\r\n");
  EXPECT_EQ(pagesFall(0, 8), 0U);
  EXPECT_EQ(rig.waitingSets(), 0U);
}

// A page that another site's name brought here (DNS rebinding) gets nothing, its socket
// included, whatever cookie it carries; the loopback's names and the port of a tunnel do.
TEST_F(Station, APageOfAnotherSitesNameIsRefused) {
  const std::string cookie = "Cookie: " + cookieOf(login("right")) + "\r\n";
  const auto asked = [&](const std::string& host, const std::string& target) {
    testing::RigClient c(station->port());
    c.send("GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n" + cookie + "Origin: http://" +
           host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
    const std::string answer = c.readOnce();
    return answer.substr(0, answer.find('\n') + 1);
  };
  for (const char* target : {"/", "/ws", "/memories/files"}) {
    EXPECT_EQ(asked("evil.example:" + std::to_string(station->port()), target),
              "HTTP/1.1 421 Misdirected Request\r\n")
        << target;
    EXPECT_EQ(asked("radio.example", target), "HTTP/1.1 421 Misdirected Request\r\n") << target;
  }
  EXPECT_EQ(asked("localhost:9000", "/memories/files"), "HTTP/1.1 200 OK\r\n");
  EXPECT_EQ(asked("127.0.0.1:" + std::to_string(station->port()), "/ws"),
            "HTTP/1.1 101 Switching Protocols\r\n");
}

// A user removed from the users file loses the pages open at once, not at their next message:
// the control one of them held is let go, and every page is told.
TEST_F(Station, ARemovedUsersPagesCloseAndTheirControlIsLetGo) {
  testing::PageClient alice(station->port(), cookieOf(login("right")));
  testing::PageClient carol(station->port(), cookieOf(login("carols-own", "", "carol")));
  ASSERT_TRUE(alice.open() && carol.open());
  alice.sendText(R"({"type":"take"})");
  ASSERT_TRUE(carol.waitFor("\"holder\":\"alice\""));
  auto accounts = UserAccounts::read(dir.path + "/users");
  accounts.remove("alice");
  accounts.write(dir.path + "/users");
  EXPECT_TRUE(alice.closedByStation(3));
  EXPECT_TRUE(carol.waitFor("\"holder\":\"\"", 3));
  carol.sendText(R"({"type":"take"})");
  EXPECT_TRUE(carol.waitFor("\"holder\":\"carol\""));
  EXPECT_EQ(pagesFall(1), 1U);
}

// The memories page works only on plain files of the folder: a link planted there (to the users
// file) is neither listed nor read, a FIFO is not waited on, and a file larger than a memory file
// can be is refused with its size, never cut.
TEST_F(Station, TheMemoriesPageOpensOnlyPlainFilesOfAMemoryFilesSize) {
  const std::string cookie = "Cookie: " + cookieOf(login("right")) + "\r\n";
  ASSERT_EQ(::symlink((dir.path + "/users").c_str(), (dir.path + "/PASSWD.PMF").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir.path + "/BLOCK.PMF").c_str(), 0600), 0);
  writeWholeFile(dir.path + "/BIG.PMF", std::string(62 * 24 + 24, '\0'));
  const auto get = [&](const std::string& target) {
    testing::RigClient c(station->port());
    c.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + cookie +
           "\r\n");
    return c.readUntil("\n", 5);
  };
  const std::string listed = get("/memories/files");
  EXPECT_NE(listed.find("BIG.PMF"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("PASSWD"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("BLOCK"), std::string::npos) << listed;
  const struct {
    const char* name;
    const char* words;
  } refused[] = {{"PASSWD.PMF", "is a link"},
                 {"BLOCK.PMF", "is not a plain file"},
                 {"BIG.PMF", "is 1512 bytes, more than the 1488 it can be"}};
  for (const auto& r : refused)
    for (const char* page :
         {"/memories/download?name=", "/memories/file?name=", "/memories/download?as=csv&name="}) {
      const std::string answer = get(page + std::string(r.name));
      EXPECT_NE(answer.find("422"), std::string::npos) << page << r.name << answer;
      EXPECT_NE(answer.find(r.words), std::string::npos) << page << r.name << answer;
      EXPECT_EQ(answer.find("argon2"), std::string::npos) << answer;
    }
}

// A burst of sets from a page: a newer frequency takes the place of an older one not yet begun
// (the page is told which), and no more than four wait at once; the last turn is what is sent.
TEST_F(Station, APagesSetsAreBoundedAndTheLastTurnCounts) {
  testing::PageClient p(station->port(), cookieOf(login("right")));
  ASSERT_TRUE(p.open());
  p.sendText(R"({"type":"take"})");
  ASSERT_TRUE(p.waitFor("\"you\":true"));
  const auto set = [&](int id, const std::string& fields) {
    p.sendText(R"({"type":"set","id":)" + std::to_string(id) + "," + fields + "}");
  };
  for (int i = 0; i < 300; ++i)
    set(i, R"("what":"frequency","mhz":")" + std::to_string(7 + i / 1000.0).substr(0, 5) + "\"");
  for (int i = 0; i < 5; ++i)
    set(300 + i, R"("what":"recall","channel":"0)" + std::to_string(i) + "\"");
  int replaced = 0, tooMany = 0;
  while (const auto text = p.nextText(2)) {
    if (text->find("\"replaced\":true") != std::string::npos) ++replaced;
    if (text->find("sets of this page wait already") != std::string::npos) ++tooMany;
  }
  EXPECT_EQ(replaced, 299);
  EXPECT_EQ(tooMany, 2);  // the frequency and three recalls wait
  EXPECT_EQ(rig.waitingSets(), 4U);
  rig.setReady(true);
  std::vector<RadioSet> sent;
  while (rig.waitingSets() > 0)
    rig.carryOutNextSet([&](const RadioSet& s) {
      sent.push_back(s);
      return kSetDone;
    });
  ASSERT_EQ(sent.size(), 4U);
  EXPECT_EQ(sent[0].hz, 7299000);
  EXPECT_EQ(sent[3].channel, 2);
}

// The receive audio goes to the pages that listen, a watcher's too, as binary frames; a page
// that reads none loses frames and stays open; every page is told whether the audio comes.
TEST_F(Station, TheAudioGoesToThePagesThatListenAndAPageBehindLosesFrames) {
  testing::PageClient bob(station->port(), cookieOf(login("bobs-own-pw", "", "bob")));
  testing::PageClient quiet(station->port(), cookieOf(login("right")));
  testing::PageClient stuck(station->port(), cookieOf(login("carols-own", "", "carol")));
  for (auto* p : {&bob, &quiet, &stuck}) ASSERT_TRUE(p->waitFor("\"type\":\"control\""));
  station->showAudio(true, "");
  for (auto* p : {&bob, &quiet, &stuck}) EXPECT_TRUE(p->waitFor(R"({"on":true,"type":"audio"})"));
  bob.sendText(R"({"type":"listen","on":true})");
  stuck.sendText(R"({"type":"listen","on":true})");
  const std::string frame = "A\x01" + std::string(1000, 'x');
  // Until the listen is taken: the first frame that reaches bob.
  std::optional<testing::PageClient::Message> heard;
  for (int i = 0; i < 100 && !heard; ++i) {
    station->hear(frame);
    heard = bob.nextMessage(0.05);
  }
  ASSERT_TRUE(heard && heard->binary);
  EXPECT_EQ(heard->bytes, frame);
  // 50 MB to a page that reads nothing: its queue keeps within its bound, and it stays open.
  for (int i = 0; i < 50000; ++i) station->hear(frame);
  EXPECT_EQ(station->pages(), 3U);
  station->showAudio(false, "No audio from the station: hw:1,0 went away");
  EXPECT_TRUE(stuck.waitFor("hw:1,0 went away", 20));
  // The page that does not listen got no frame before the word.
  int frames = 0;
  for (;;) {
    const auto m = quiet.nextMessage(5);
    ASSERT_TRUE(m);
    if (m->binary) ++frames;
    if (m->bytes.find("hw:1,0 went away") != std::string::npos) break;
  }
  EXPECT_EQ(frames, 0);
  testing::PageClient late(station->port(), cookieOf(login("right")));
  EXPECT_TRUE(late.waitFor("hw:1,0 went away"));  // the last word, to a page that opens after
}

// One account cannot take every place: eight pages a user, and a place freed is taken again.
TEST_F(Station, AUsersPagesAreBounded) {
  const std::string cookie = cookieOf(login("right"));
  std::vector<std::unique_ptr<testing::PageClient>> pages;
  for (int i = 0; i < 8; ++i) {
    pages.push_back(std::make_unique<testing::PageClient>(station->port(), cookie));
    ASSERT_TRUE(pages.back()->waitFor("\"type\":\"control\"")) << i;
  }
  testing::PageClient ninth(station->port(), cookie);
  EXPECT_EQ(ninth.answer(), "HTTP/1.1 429 Too Many Requests");
  testing::PageClient carol(station->port(), cookieOf(login("carols-own", "", "carol")));
  EXPECT_TRUE(carol.open());
  pages.front()->vanish();
  pagesFall(8);
  EXPECT_TRUE(testing::PageClient(station->port(), cookie).open());
}

// Passwords are checked beside the station's thread, two at once: a flood of logins is told to
// come again rather than queued, and the pages are answered meanwhile.
TEST_F(Station, AFloodOfLoginsIsToldToComeAgainAndHoldsNoPageUp) {
  std::vector<std::unique_ptr<testing::RigClient>> flood;
  const std::string body = "user=carol&password=wrong-one";
  for (int i = 0; i < 8; ++i) {
    flood.push_back(std::make_unique<testing::RigClient>(station->port()));
    flood.back()->send(
        "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body);
  }
  EXPECT_NE(request("GET", "/login").find("200 OK"), std::string::npos);
  int refused = 0, comeAgain = 0;
  for (auto& c : flood) {
    const std::string answer = c->readUntil("</html>\n", 10);
    if (answer.find("Wrong user or password.") != std::string::npos) ++refused;
    if (answer.find("Logins are being checked: try again in a second.") != std::string::npos &&
        answer.find("Retry-After: 1") != std::string::npos)
      ++comeAgain;
  }
  EXPECT_GE(refused, 2);
  EXPECT_GE(comeAgain, 1);
  EXPECT_EQ(refused + comeAgain, 8);
  EXPECT_NE(login("right").find("303 See Other"), std::string::npos);
}

// The station ends while passwords are being checked and requests keep coming: the checks end
// and answer nobody, and nothing is asked of the workers once they are gone.
TEST_F(Station, ItEndsWhileLoginsAreChecked) {
  std::atomic<bool> ending{false};
  const int port = station->port();
  std::thread flood([&] {
    while (!ending) {
      testing::RigClient c(port);
      const std::string body = "user=alice&password=right";
      c.send(
          "POST /login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
          "application/x-www-form-urlencoded\r\nContent-Length: " +
          std::to_string(body.size()) + "\r\n\r\n" + body);
      c.readOnce(0.05);
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  station.reset();
  ending = true;
  flood.join();
}

// The station ends (the program stops) with a page open and its set waiting: nothing of the page
// outlives the server it belongs to.
TEST_F(Station, ItEndsWithAPageOpenAndItsSetWaiting) {
  const std::string cookie = cookieOf(login("right"));
  testing::RigClient page(station->port());
  page.send("GET /ws HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(station->port()) +
            "\r\nOrigin: " + origin() + "\r\nCookie: " + cookie +
            "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
  EXPECT_NE(page.readUntil("\"type\":\"control\"").find("101 Switching Protocols"),
            std::string::npos);
  station.reset();
  EXPECT_TRUE(page.closedByServer());
}

// However a page closes, with its sets still waiting, its socket is freed and the station's count
// of pages falls with it: a logout its page answers or never answers, one said twice, a tab that
// vanishes.
TEST_F(Station, EveryPageIsFreedHoweverItCloses) {
  enum class Way { Answered, Unanswered, Twice, Vanished };
  for (const Way way : {Way::Answered, Way::Unanswered, Way::Twice, Way::Vanished}) {
    SCOPED_TRACE(static_cast<int>(way));
    const std::string cookie = cookieOf(login("right"));
    std::vector<std::unique_ptr<testing::PageClient>> pages;
    for (int i = 0; i < 3; ++i) {
      pages.push_back(std::make_unique<testing::PageClient>(station->port(), cookie));
      ASSERT_TRUE(pages.back()->open()) << pages.back()->answer();
      pages.back()->answerClose = way != Way::Unanswered;
      ASSERT_TRUE(pages.back()->waitFor("\"type\":\"control\""));
    }
    pages[0]->sendText(R"({"type":"take"})");
    ASSERT_TRUE(pages[0]->waitFor("\"you\":true"));
    for (int i = 0; i < 5; ++i)
      pages[0]->sendText(R"({"type":"set","id":)" + std::to_string(i) +
                         R"(,"what":"frequency","mhz":"7.0)" + std::to_string(i) + "\"}");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(station->pages(), 3U);
    const std::string logout = "Origin: " + origin() + "\r\nCookie: " + cookie + "\r\n";
    if (way == Way::Vanished) {
      for (auto& p : pages) p->vanish();
    } else {
      request("POST", "/logout", "", logout);
      if (way == Way::Twice) request("POST", "/logout", "", logout);
    }
    if (way == Way::Answered || way == Way::Twice) {
      for (auto& p : pages) EXPECT_TRUE(p->closedByStation());
    }
    EXPECT_EQ(pagesFall(0, way == Way::Unanswered ? 8 : 3), 0U);
  }
}

}  // namespace
}  // namespace paragon::web
