// The HTTP server on loopback, with clients of the tests' own: requests answered at once or
// later, the bounds of a request, a client that leaves while owed, and the places when full.
#include "platform/http_server.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/rig_client.h"
#include "support/temp_dir.h"

namespace paragon {
namespace {

using testing::RigClient;

std::string post(const std::string& body, const std::string& extra = "") {
  return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n" + extra +
         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

template <typename Condition>
bool eventually(Condition condition) {
  for (int i = 0; i < 500 && !condition(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return condition();
}

struct Served : ::testing::Test {
  std::mutex guard;
  std::vector<HttpServer::Respond> owed;  // requests whose body is "later"
  std::vector<HttpServer::ConnectionId> gone;
  std::atomic<int> requests{0};
  std::unique_ptr<HttpServer> server = std::make_unique<HttpServer>(
      ListenAddress{"127.0.0.1", 0}, 1024,
      [this](HttpServer::ConnectionId, const HttpServer::Request& r, HttpServer::Respond respond) {
        ++requests;
        if (r.body == "later") {
          const std::lock_guard lock(guard);
          owed.push_back(std::move(respond));
          return;
        }
        respond({200, "text/plain", r.method + " " + r.target + " " + r.body});
      },
      nullptr,
      [this](HttpServer::ConnectionId c) {
        const std::lock_guard lock(guard);
        gone.push_back(c);
      });

  std::size_t owedCount() {
    const std::lock_guard lock(guard);
    return owed.size();
  }
};

TEST_F(Served, RequestsAreAnsweredOnOneConnectionOneAfterTheOther) {
  RigClient client(server->port());
  client.send(post("one"));
  EXPECT_NE(client.readUntil("one").find("HTTP/1.1 200 OK"), std::string::npos);
  client.send(post("two") + post("three"));  // the second written before the first's answer
  const std::string both = client.readUntil("three");
  EXPECT_NE(both.find("POST /RPC2 two"), std::string::npos) << both;
  EXPECT_NE(both.find("POST /RPC2 three"), std::string::npos) << both;
  // An answer given later, from another thread.
  client.send(post("later"));
  ASSERT_TRUE(eventually([&] { return owedCount() == 1; }));
  std::thread([&] { owed[0]({200, "text/plain", "at last"}); }).join();
  EXPECT_NE(client.readUntil("at last").find("200 OK"), std::string::npos);
}

TEST_F(Served, AClientThatAsksWhetherToSendItsBodyIsToldToGoOn) {
  RigClient client(server->port());
  // The header alone, asking; the body only once told to go on, as XML-RPC libraries send.
  const std::string whole = post("body", "Expect: 100-continue\r\n");
  client.send(whole.substr(0, whole.size() - 4));
  EXPECT_EQ(client.readUntil("\r\n\r\n", 1), "HTTP/1.1 100 Continue\r\n\r\n");
  client.send("body");
  EXPECT_NE(client.readUntil("POST /RPC2 body").find("HTTP/1.1 200 OK"), std::string::npos);
}

TEST_F(Served, WhatIsNoRequestWithinItsBoundsIsRefusedAndClosed) {
  {
    RigClient large(server->port());
    large.send(post(std::string(2000, 'x')));
    EXPECT_NE(large.readUntil("KB\n").find("413"), std::string::npos);
    EXPECT_TRUE(large.closedByServer());
  }
  {
    RigClient garbage(server->port());
    garbage.send("HELLO THERE\r\n\r\n");
    EXPECT_NE(garbage.readUntil("\n\n", 2).find("400"), std::string::npos);
    EXPECT_TRUE(garbage.closedByServer());
  }
  {
    RigClient header(server->port());
    header.send("POST / HTTP/1.1\r\nX: " + std::string(HttpServer::kLargestHeader, 'y') +
                "\r\n\r\n");
    EXPECT_NE(header.readUntil("large\n").find("431"), std::string::npos);
  }
  EXPECT_EQ(requests, 0);
}

TEST_F(Served, AClientThatLeavesWhileOwedIsSaidAndItsAnswerGoesNowhere) {
  {
    RigClient client(server->port());
    client.send(post("later"));
    ASSERT_TRUE(eventually([&] { return owedCount() == 1; }));
  }
  ASSERT_TRUE(eventually([&] {
    const std::lock_guard lock(guard);
    return gone.size() == 1;
  }));
  owed[0]({200, "text/plain", "nobody"});  // harmless
  EXPECT_TRUE(eventually([&] { return server->connectionCount() == 0; }));
  // A respond kept past the server's end does nothing either.
  RigClient client(server->port());
  client.send(post("later"));
  ASSERT_TRUE(eventually([&] { return owedCount() == 2; }));
  server.reset();
  owed[1]({200, "text/plain", "too late"});
}

// A full server: the place of the one that has sent least for longest (of the newcomer's own
// address when that address is at its bound) is given; when every place has a request in hand,
// the newcomer is refused and nobody owed is closed.
TEST_F(Served, AFullServerGivesThePlaceOfTheLongestSilentOrRefusesWhenEveryOneIsOwed) {
  std::vector<std::unique_ptr<RigClient>> clients;
  const auto from = [](std::size_t i) { return "127.0.0." + std::to_string(i / 2 + 1); };
  for (std::size_t i = 0; i < HttpServer::kMostConnections; ++i) {
    clients.push_back(std::make_unique<RigClient>(server->port(), "127.0.0.1", from(i)));
    clients.back()->send(post("hello"));
    clients.back()->readUntil("hello");
  }
  ASSERT_TRUE(
      eventually([&] { return server->connectionCount() == HttpServer::kMostConnections; }));
  RigClient newcomer(server->port(), "127.0.0.1", "127.0.0.200");
  newcomer.send(post("room"));
  EXPECT_NE(newcomer.readUntil("room").find("200 OK"), std::string::npos);
  EXPECT_TRUE(clients[0]->closedByServer());  // the one idle the longest
  // Every place owed an answer: the next is refused, and nobody owed is closed.
  clients.erase(clients.begin());
  newcomer.send(post("later"));
  for (auto& c : clients) c->send(post("later"));
  ASSERT_TRUE(eventually([&] { return owedCount() == HttpServer::kMostConnections; }));
  RigClient refused(server->port(), "127.0.0.1", "127.0.0.201");
  EXPECT_NE(refused.readUntil("hand\n").find("503"), std::string::npos);
  const std::lock_guard lock(guard);
  EXPECT_TRUE(gone.empty());
}

// Slow and silent connections, from one address or from many, as many as they like: each new
// one takes the place of the one that has sent least for longest, so that a real client's
// request is answered; one that sends its header too slowly is closed at its time.
TEST_F(Served, SlowAndSilentConnectionsNeverKeepARealClientOut) {
  for (const bool spread : {false, true}) {
    SCOPED_TRACE(spread);
    std::vector<std::unique_ptr<RigClient>> slow;
    for (int i = 0; i < 160; ++i) {
      slow.push_back(std::make_unique<RigClient>(
          server->port(), "127.0.0.1", spread ? "127.0.1." + std::to_string(i % 40 + 1) : ""));
      if (i % 2) slow.back()->send("POST / HTTP/1.1\r\nHost: x\r\nContent-Le");  // never ends
    }
    EXPECT_TRUE(
        eventually([&] { return server->connectionCount() <= HttpServer::kMostConnections; }));
    RigClient user(server->port());
    user.send(post("me"));
    EXPECT_NE(user.readUntil("me").find("200 OK"), std::string::npos);
  }
  RigClient trickle(server->port(), "127.0.0.1", "127.0.0.99");
  trickle.send("POST / HTTP/1.1\r\n");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(trickle.closedByServer(HttpServer::kHeaderSeconds + 2));
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(static_cast<int>(HttpServer::kHeaderSeconds * 1000) - 500));
}

// Which Host headers name a server: its address, the loopback's names for one on loopback, any
// address for one on every address, the names it was given; never another site's name.
TEST(HostServed, TheAddressTheLoopbackAndTheNamesGivenOnly) {
  const std::vector<std::string> none, named{"radio.example"};
  const struct {
    const char* header;
    ListenAddress served;
    const std::vector<std::string>& names;
    bool ok;
  } cases[] = {
      {"", {"127.0.0.1", 8734}, none, true},
      {"127.0.0.1:8734", {"127.0.0.1", 8734}, none, true},
      {"localhost:9000", {"127.0.0.1", 8734}, none, true},  // an SSH tunnel's own port
      {"LOCALHOST", {"127.0.0.1", 8734}, none, true},
      {"[::1]:8734", {"::1", 8734}, none, true},
      {"127.0.0.1", {"::1", 8734}, none, true},
      {"evil.example:8734", {"127.0.0.1", 8734}, none, false},
      {"localhost.evil.example", {"127.0.0.1", 8734}, none, false},
      {"127.0.0.1.evil.example", {"127.0.0.1", 8734}, none, false},
      {"192.0.2.7:8734", {"0.0.0.0", 8734}, none, true},
      {"[2001:db8::7]:8734", {"::", 8734}, none, true},
      {"radio.example", {"0.0.0.0", 8734}, none, false},
      {"Radio.Example:443", {"0.0.0.0", 8734}, named, true},
      {"radio.example.evil", {"0.0.0.0", 8734}, named, false},
      {"192.0.2.7", {"192.0.2.7", 8734}, none, true},
      {"192.0.2.8", {"192.0.2.7", 8734}, none, false},
      {"localhost", {"192.0.2.7", 8734}, none, false},
  };
  for (const auto& c : cases) EXPECT_EQ(hostServed(c.header, c.served, c.names), c.ok) << c.header;
}

// A TLS client's GET, handshake and all; its answer's status line, empty when none came.
std::string tlsGet(int port) {
  namespace asio = boost::asio;
  asio::io_context io;
  asio::ssl::context context(asio::ssl::context::tls_client);
  asio::ssl::stream<asio::ip::tcp::socket> stream(io, context);
  boost::system::error_code e;
  stream.lowest_layer().connect(
      {asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, e);
  if (!e) stream.handshake(asio::ssl::stream_base::client, e);
  if (e) return "";
  asio::write(stream,
              asio::buffer(std::string("GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")),
              e);
  std::string answer;
  char buffer[4096];
  for (;;) {
    const std::size_t n = stream.read_some(asio::buffer(buffer), e);
    answer.append(buffer, n);
    if (e || n == 0) break;
  }
  return answer.substr(0, answer.find("\r\n"));
}

// Connections that send nothing to a TLS server, as many as they like, keep no client out: each
// handshake not begun gives its place to a newcomer, and is dropped at its time.
TEST(ServedOverTls, SilentConnectionsNeverKeepAClientOut) {
  testing::TempDir dir;
  const std::string cert = dir.path + "/cert.pem", key = dir.path + "/key.pem";
  if (std::system(("openssl req -x509 -newkey rsa:2048 -nodes -keyout " + key + " -out " + cert +
                   " -days 1 -subj /CN=127.0.0.1 >/dev/null 2>&1")
                      .c_str()) != 0)
    GTEST_SKIP() << "no openssl to make a certificate";
  HttpServer server(
      {"127.0.0.1", 0}, 1024,
      [](HttpServer::ConnectionId, const HttpServer::Request&, const HttpServer::Respond& respond) {
        respond({200, "text/plain", "hello"});
      },
      nullptr, {}, HttpServer::Tls{cert, key});
  std::vector<std::unique_ptr<RigClient>> silent;
  silent.reserve(40);
  for (int i = 0; i < 40; ++i) silent.push_back(std::make_unique<RigClient>(server.port()));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(tlsGet(server.port()), "HTTP/1.1 200 OK") << i;
  EXPECT_TRUE(silent.back()->closedByServer(HttpServer::kHeaderSeconds + 2));
}

}  // namespace
}  // namespace paragon
