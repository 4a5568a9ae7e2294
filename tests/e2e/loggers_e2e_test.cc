// The loggers told by the real paragon-rigd of the simulated radio's changes: a Wavelog site of
// the test's own over HTTPS (a test CA in the certificate store SSL_CERT_FILE names) takes the
// posts with the key, N1MM's packets reach a UDP receiver, and the site's tune-back callback
// tunes the simulator.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "e2e/rigd_process.h"
#include "e2e/sim_process.h"
#include "support/rig_client.h"
#include "support/temp_dir.h"
#include "support/test_site.h"
#include "support/udp_receiver.h"

namespace paragon::e2e {
namespace {

using testing::RigClient;
using testing::TempDir;
using testing::TestSite;

// The Freq of the next N1MM packet within `seconds`, or empty.
std::string nextFreq(testing::UdpReceiver& udp, double seconds) {
  const auto packet = udp.next(seconds);
  if (!packet) return "";
  const std::string& xml = *packet;
  const auto at = xml.find("<Freq>");
  return at == std::string::npos ? "?" : xml.substr(at + 6, xml.find("</Freq>") - at - 6);
}

TEST(Loggers, EveryChangeReachesTheSiteAndN1mmAndTheCallbackTunes) {
  TempDir dir;
  TestSite site;
  if (!site.made) GTEST_SKIP() << "no openssl to make the certificates";
  SimProcess sim(dir.path);
  const std::string keyFile = dir.path + "/wavelog.key";
  std::ofstream(keyFile) << "SECRET-KEY-123\n";
  ::chmod(keyFile.c_str(), 0600);
  testing::UdpReceiver udp;
  ASSERT_NE(udp.port(), 0);
  const int callbackPort = freePort();
  const std::string siteUrl = "https://localhost:" + std::to_string(site.server->port());
  RigdProcess rigd(dir.path,
                   {"--listen", std::to_string(freePort()), "--wavelog", siteUrl + "/",
                    "--radio-name", "TESTRIG", "--n1mm", "127.0.0.1:" + std::to_string(udp.port()),
                    "--cat-callback", "127.0.0.1:" + std::to_string(callbackPort)},
                   {"PARAGON_PORT=" + sim.link(), "PARAGON_POLL=0.5",
                    "PARAGON_WAVELOG_KEY_FILE=" + keyFile, "SSL_CERT_FILE=" + site.ca()});
  ASSERT_TRUE(rigd.said("serving the radio")) << rigd.errors();
  EXPECT_EQ(nextFreq(udp, 5), "1425000");
  // The post of the state the radio is in.
  const auto postWith = [&](long long hz, double seconds) -> std::optional<nlohmann::json> {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      for (const auto& p : site.received()) {
        const auto j = nlohmann::json::parse(p.body, nullptr, false);
        if (j.is_object() && j.value("frequency", 0LL) == hz) return j;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  };
  const auto first = postWith(14'250'000, 5);
  ASSERT_TRUE(first) << rigd.errors();
  EXPECT_EQ((*first)["key"], "SECRET-KEY-123");
  EXPECT_EQ((*first)["radio"], "TESTRIG");
  EXPECT_EQ((*first)["mode"], "USB");
  EXPECT_EQ(site.received().front().target, "/index.php/api/radio");
  // A hand on the dial: the packet and the post follow.
  sim.control("dial +1000");
  EXPECT_EQ(nextFreq(udp, 3), "1425100");
  EXPECT_TRUE(postWith(14'251'000, 3));
  // The site's callback, from the site's page in the operator's browser.
  RigClient call(callbackPort);
  call.send("GET /7010600/cw HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(callbackPort) +
            "\r\nOrigin: " + siteUrl + "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(call.readUntil("\r\n", 5).substr(0, 15), "HTTP/1.1 200 OK");
  const auto tuned = postWith(7'010'600, 10);
  ASSERT_TRUE(tuned) << rigd.errors();
  EXPECT_EQ((*tuned)["mode"], "CW");
  // The key is in the posts only, never in the log.
  EXPECT_EQ(rigd.errors().find("SECRET-KEY"), std::string::npos) << rigd.errors();
}

}  // namespace
}  // namespace paragon::e2e
