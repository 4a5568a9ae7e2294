// The DX-cluster client against a node of the test's own on loopback, replaying a session: the
// login prompt, a banner with telnet, BEL and ANSI, spots of both forms, junk and a line of
// 5000 bytes, then a drop; the client comes back and reads on. And a node that is not there.
#include "network/cluster_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace paragon {
namespace {

// A node that answers each connection with `session` (given the connection's number and its
// socket), one after the other.
class FakeNode {
 public:
  using Session = std::function<void(int n, int fd)>;
  explicit FakeNode(Session session) : session_(std::move(session)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    EXPECT_EQ(::listen(listener_, 4), 0);
    socklen_t length = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &length);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      for (int n = 0;; ++n) {
        pollfd p{listener_, POLLIN, 0};
        while (!stop_ && ::poll(&p, 1, 50) == 0) {
        }
        if (stop_) return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        session_(n, fd);
        ::close(fd);
      }
    });
  }
  ~FakeNode() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
  }
  int port() const { return port_; }

  // What the client sent, read until `part` comes (or 5 s).
  static std::string readUntil(int fd, const std::string& part) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (got.find(part) == std::string::npos && std::chrono::steady_clock::now() < end) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char b[256];
      const ssize_t n = ::read(fd, b, sizeof b);
      if (n <= 0) break;
      got.append(b, static_cast<std::size_t>(n));
    }
    return got;
  }
  static void send(int fd, const std::string& text) {
    (void)::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
  }

 private:
  Session session_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Heard {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<DxSpot> spots;
  std::vector<std::string> states, log;
  std::string loginSeen;

  ClusterClient::Spots onSpot() {
    return [this](DxSpot s) {
      const std::lock_guard<std::mutex> hold(mutex);
      spots.push_back(std::move(s));
      changed.notify_all();
    };
  }
  ClusterClient::States onState() {
    return [this](const std::string& words, bool) {
      const std::lock_guard<std::mutex> hold(mutex);
      states.push_back(words);
      changed.notify_all();
    };
  }
  ClusterClient::Log onLog() {
    return [this](const std::string& line) {
      const std::lock_guard<std::mutex> hold(mutex);
      log.push_back(line);
      changed.notify_all();
    };
  }
  template <typename F>
  bool until(F done, int seconds = 5) {
    std::unique_lock<std::mutex> hold(mutex);
    return changed.wait_for(hold, std::chrono::seconds(seconds), [&] { return done(); });
  }
};

constexpr ClusterTiming kQuick{2, 0.5, 0.2, 900, 60};

TEST(ClusterClient, LogsInReadsTheSpotsAndComesBackAfterADrop) {
  std::string firstLogin;
  std::mutex loginMutex;
  FakeNode node([&](int n, int fd) {
    if (n == 0) {
      FakeNode::send(fd, std::string("\xff\xfd\x01", 3) +
                             "Welcome to the \x1b[1mtest node\x1b[0m\x07\r\n"
                             "Please enter your call: ");
      const std::string got = FakeNode::readUntil(fd, "\r\n");
      {
        const std::lock_guard<std::mutex> hold(loginMutex);
        firstLogin = got;
      }
      FakeNode::send(fd,
                     "Hello W1AW, this is DXC\r\n"
                     "DX de W3OA-#:    14029.0  VU2TMP       CW 8 dB 27 WPM CQ    1658Z\r\n"
                     "junk line\r\n" +
                         std::string(5000, 'x') +
                         "\r\n"
                         "   7010.0  K1ABC        5-Jan-2027 1659Z  up 2          <DL1ABC>\r\n"
                         "DX de W3OA-#:    50313.0  VU2TMP       FT8                  1700Z\r\n");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      return;  // the drop
    }
    FakeNode::send(fd, "login: ");
    FakeNode::readUntil(fd, "\r\n");
    FakeNode::send(fd, "DX de G4XYZ:     21074.0  PY2ABC   FT8 -5 dB   1701Z\r\n");
    FakeNode::readUntil(fd, "never");  // holds the connection
  });
  Heard heard;
  {
    ClusterClient client({"127.0.0.1", node.port(), "W1AW"}, heard.onSpot(), heard.onState(),
                         heard.onLog(), kQuick);
    ASSERT_TRUE(heard.until([&] { return heard.spots.size() >= 3; }))
        << ::testing::PrintToString(heard.log) << ::testing::PrintToString(heard.states);
  }
  {
    const std::lock_guard<std::mutex> hold(loginMutex);
    // The telnet DO ECHO refused, then the call at the prompt.
    EXPECT_EQ(firstLogin, std::string("\xff\xfc\x01", 3) + "W1AW\r\n");
  }
  ASSERT_EQ(heard.spots.size(), 3u);
  EXPECT_EQ(heard.spots[0].call, "VU2TMP");
  EXPECT_EQ(heard.spots[0].hz, 14'029'000);
  EXPECT_EQ(heard.spots[1].call, "K1ABC");
  EXPECT_EQ(heard.spots[1].spotter, "DL1ABC");
  EXPECT_EQ(heard.spots[2].call, "PY2ABC");
  EXPECT_GT(heard.spots[2].receivedMs, 1.7e12);
  const std::string name = "127.0.0.1:" + std::to_string(node.port());
  const std::vector<std::string> log = {
      "cluster: connected to " + name, "cluster: logged in to " + name + " as W1AW",
      "cluster: The DX cluster " + name + " closed the connection; trying again in 0.5 s",
      "cluster: connected to " + name, "cluster: logged in to " + name + " as W1AW"};
  EXPECT_EQ(heard.log, log);
  EXPECT_EQ(heard.states.at(2), "Spots from " + name + " (logged in as W1AW)");
}

TEST(ClusterClient, ANodeThatIsNotThereIsTriedAgainAndSaidOnce) {
  int port = 0;
  {
    FakeNode gone([](int, int) {});
    port = gone.port();
  }
  Heard heard;
  {
    ClusterClient client({"127.0.0.1", port, "W1AW"}, heard.onSpot(), heard.onState(),
                         heard.onLog(), kQuick);
    ASSERT_TRUE(heard.until([&] {
      return std::count_if(heard.states.begin(), heard.states.end(),
                           [](const std::string& s) { return s.rfind("Connecting", 0) == 0; }) >= 3;
    }));
  }
  ASSERT_EQ(heard.log.size(), 1u);
  EXPECT_EQ(heard.log[0], "cluster: No spots: 127.0.0.1:" + std::to_string(port) +
                              ": Connection refused; trying again in 0.2 s");
}

}  // namespace
}  // namespace paragon
