// The loggers told of the radio: N1MM's packet read by expat as its receivers read it, the
// Wavelog post's body and its trip over HTTPS to a site of the test's own with a test CA (and
// refused for a certificate not trusted or of another name), the feeds' pace, and the site's
// tune-back callback with its refusals.
#include "network/logger_feeds.h"

#include <expat.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "memfile/radio_values.h"
#include "network/cat_callback.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "support/rig_client.h"
#include "support/temp_dir.h"
#include "support/test_site.h"
#include "support/udp_receiver.h"

namespace paragon {
namespace {

RadioView radioAt(long hundredsOfHz, const char* mode, bool split = false) {
  RadioView v;
  DecodedStatus s;
  s.frequency = hundredsOfHz;
  s.mode = findMode(mode);
  s.split = split;
  v.take(s);
  if (split) {
    s.vfo = Vfo::B;
    s.frequency = hundredsOfHz + 500;  // 5 kHz up, seen once
    v.take(s);
    s.vfo = Vfo::A;
    s.frequency = hundredsOfHz;
    v.take(s);
  }
  v.known = true;
  return v;
}

// The elements of an XML document and their text, as expat reads them.
std::map<std::string, std::string> xmlFields(const std::string& xml, std::string& root) {
  struct State {
    std::map<std::string, std::string> fields;
    std::string current, root;
    int depth = 0;
  } state;
  XML_Parser p = XML_ParserCreate("UTF-8");
  XML_SetUserData(p, &state);
  XML_SetElementHandler(
      p,
      [](void* d, const XML_Char* name, const XML_Char**) {
        auto* st = static_cast<State*>(d);
        if (st->depth++ == 0) st->root = name;
        st->current = name;
        st->fields[name];
      },
      [](void* d, const XML_Char*) {
        auto* st = static_cast<State*>(d);
        --st->depth;
        st->current.clear();
      });
  XML_SetCharacterDataHandler(p, [](void* d, const XML_Char* s, int n) {
    auto* st = static_cast<State*>(d);
    if (!st->current.empty()) st->fields[st->current].append(s, static_cast<std::size_t>(n));
  });
  const bool ok = XML_Parse(p, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(p);
  EXPECT_TRUE(ok) << xml;
  root = state.root;
  return state.fields;
}

TEST(LoggerMessages, N1mmsPacketAsItsReceiversReadIt) {
  std::string root;
  auto f =
      xmlFields(n1mmRadioInfo(*loggedRadio(radioAt(1402900, "CW  ")), "shack<1>", "PARAGON"), root);
  EXPECT_EQ(root, "RadioInfo");
  EXPECT_EQ(f["app"], "paragon-rigd");
  EXPECT_EQ(f["StationName"], "shack<1>");
  EXPECT_EQ(f["RadioNr"], "1");
  EXPECT_EQ(f["Freq"], "1402900");  // tens of hertz
  EXPECT_EQ(f["TXFreq"], "1402900");
  EXPECT_EQ(f["Mode"], "CW");
  EXPECT_EQ(f["IsSplit"], "False");
  EXPECT_EQ(f["ActiveRadioNr"], "1");
  EXPECT_EQ(f["IsConnected"], "True");
  // In split, the transmit frequency is the other VFO's.
  f = xmlFields(n1mmRadioInfo(*loggedRadio(radioAt(1402900, "CW  ", true)), "shack", "PARAGON"),
                root);
  EXPECT_EQ(f["Freq"], "1402900");
  EXPECT_EQ(f["TXFreq"], "1403400");
  EXPECT_EQ(f["IsSplit"], "True");
  EXPECT_FALSE(loggedRadio(RadioView{}));
}

TEST(LoggerMessages, WavelogsBodyAndTheCallbacksPath) {
  auto body = nlohmann::json::parse(
      wavelogRadioBody(*loggedRadio(radioAt(1407400, "USB ")), "KEY", "PARAGON", 1'799'150'000));
  EXPECT_EQ(body, nlohmann::json::parse(R"({"key":"KEY","radio":"PARAGON","frequency":14074000,
      "mode":"USB","timestamp":"2027/01/05 11:53"})"));
  body = nlohmann::json::parse(
      wavelogRadioBody(*loggedRadio(radioAt(1402900, "CW  ", true)), "KEY", "PARAGON", 0));
  EXPECT_EQ(body["frequency"], 14'034'000);
  EXPECT_EQ(body["frequency_rx"], 14'029'000);
  EXPECT_EQ(body["mode_rx"], "CW");

  const struct {
    const char* path;
    long long hz;  // 0: refused with `why`
    const char* mode;
    const char* why;
  } cases[] = {
      {"/7010600/cw", 7'010'600, "CW", ""},
      {"/14074000/USB", 14'074'000, "USB", ""},
      {"/14074000/ssb", 14'074'000, "USB", ""},
      {"/3700000/SSB", 3'700'000, "LSB", ""},
      {"/14074000/FT8", 14'074'000, "USB", ""},
      {"/14074005/usb/", 14'074'000, "USB", ""},
      {"/50313000/usb", 0, "", "frequencies are 0.1 to 29.999 MHz"},
      {"/99999/cw", 0, "", "frequencies are 0.1 to 29.999 MHz"},
      {"/7010600/psk", 0, "", "the radio has no mode PSK: USB, LSB, CW, AM, FM or RTTY"},
      {"/7010600", 0, "", "the callback takes GET /HZ/MODE, as /7010600/cw"},
      {"/abc/cw", 0, "", "the callback takes GET /HZ/MODE, as /7010600/cw"},
      {"/7010600/<b>", 0, "", "the callback takes GET /HZ/MODE, as /7010600/cw"},
      {"/", 0, "", "the callback takes GET /HZ/MODE, as /7010600/cw"},
  };
  for (const auto& c : cases) {
    std::string why;
    const auto tune = readCallbackPath(c.path, why);
    if (c.hz == 0) {
      EXPECT_FALSE(tune) << c.path;
      EXPECT_EQ(why, c.why) << c.path;
      continue;
    }
    ASSERT_TRUE(tune) << c.path << ": " << why;
    EXPECT_EQ(tune->hz, c.hz) << c.path;
    EXPECT_EQ(tune->mode->csv, c.mode) << c.path;
  }
}

// What a feed sent, and when.
struct Sent {
  std::mutex mutex;
  std::vector<std::pair<LoggedRadio, std::chrono::steady_clock::time_point>> sent;
  RadioFeed::Send send() {
    return [this](const LoggedRadio& r) {
      const std::lock_guard<std::mutex> hold(mutex);
      sent.emplace_back(r, std::chrono::steady_clock::now());
    };
  }
  std::size_t count() {
    const std::lock_guard<std::mutex> hold(mutex);
    return sent.size();
  }
  // What was sent so far, copied under the lock (the feed's thread may send on).
  std::vector<std::pair<LoggedRadio, std::chrono::steady_clock::time_point>> copy() {
    const std::lock_guard<std::mutex> hold(mutex);
    return sent;
  }
};

TEST(RadioFeed, AtMostOneAnIntervalTheLastStateAlwaysSentAndAgainWhenNothingChanges) {
  Sent s;
  {
    RadioFeed feed("test", s.send(), nullptr, {0.3, 0.8, 60});
    feed.show(radioAt(1407400, "USB "));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    for (long f = 1; f < 20; ++f) feed.show(radioAt(1407400 + f, "USB "));  // a dial turned fast
    std::this_thread::sleep_for(std::chrono::milliseconds(550));
    auto sent = s.copy();
    ASSERT_EQ(sent.size(), 2u);  // the first at once; the last, the least time after
    EXPECT_EQ(sent[0].first.rxHz, 14'074'000);
    EXPECT_EQ(sent[1].first.rxHz, 14'074'190);
    EXPECT_GE(sent[1].second - sent[0].second, std::chrono::milliseconds(290));
    feed.show(radioAt(1407419, "USB "));  // the same: nothing new
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    sent = s.copy();
    ASSERT_EQ(sent.size(), 3u);  // sent again after the longest time without a change
    EXPECT_EQ(sent[2].first.rxHz, 14'074'190);
  }
}

TEST(RadioFeed, AFailureIsSaidOnceAMinute) {
  std::vector<std::string> said;
  std::mutex m;
  {
    RadioFeed feed(
        "wavelog",
        [](const LoggedRadio&) {
          throw Fault(errc::kDeviceFault, "log.example.org answered 401: bad key");
        },
        [&](const std::string& line) {
          const std::lock_guard<std::mutex> hold(m);
          said.push_back(line);
        },
        {0, 60, 60});
    for (long f = 0; f < 5; ++f) {
      feed.show(radioAt(1407400 + f, "USB "));
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0], "wavelog: log.example.org answered 401: bad key");
}

TEST(LoggerFeeds, N1mmsPacketsReachAReceiverOnEveryChange) {
  testing::UdpReceiver udp;
  LoggerFeeds feeds(std::nullopt, N1mmSettings{"127.0.0.1", udp.port(), "shack", "PARAGON"},
                    nullptr);
  std::vector<std::string> freqs;
  for (long f : {1402900L, 702000L}) {
    feeds.show(radioAt(f, "CW  "));
    const auto packet = udp.next(2);
    ASSERT_TRUE(packet);
    std::string root;
    freqs.push_back(xmlFields(*packet, root)["Freq"]);
  }
  EXPECT_EQ(freqs, (std::vector<std::string>{"1402900", "702000"}));
}

TEST(HttpPost, ReachesASiteWhoseCertificateTheStoreTrustsAndNoOther) {
  testing::TestSite site;
  if (!site.made) GTEST_SKIP() << "no openssl to make the certificates";
  WebAddress to;
  std::string why;
  ASSERT_TRUE(readWebAddress("https://localhost:" + std::to_string(site.server->port()) + "/",
                             "/index.php/api/radio", to, why))
      << why;
  ::setenv("SSL_CERT_FILE", site.ca().c_str(), 1);
  const HttpAnswer a = postJson(to, R"({"key":"K"})", 5);
  EXPECT_EQ(a.status, 200);
  const auto posts = site.received();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].target, "/index.php/api/radio");
  EXPECT_EQ(posts[0].contentType, "application/json");
  EXPECT_EQ(posts[0].body, R"({"key":"K"})");
  // By another name than its certificate's: refused.
  WebAddress byNumber = to;
  byNumber.host = "127.0.0.1";
  EXPECT_THROW(postJson(byNumber, "{}", 5), Fault);
  // A store that does not hold its CA: refused.
  ::setenv("SSL_CERT_FILE", "/dev/null", 1);
  try {
    postJson(to, "{}", 5);
    ADD_FAILURE() << "a site the store does not trust was posted to";
  } catch (const Fault& f) {
    EXPECT_NE(std::string(f.subject()).find("certificate verify failed"), std::string::npos)
        << f.subject();
  }
  ::unsetenv("SSL_CERT_FILE");
  EXPECT_EQ(site.received().size(), 1u);
}

TEST(HttpPost, PlainHttpOnlyToThisMachine) {
  WebAddress a;
  std::string why;
  EXPECT_TRUE(readWebAddress("http://127.0.0.1:8080/wavelog/", "/index.php/api/radio", a, why));
  EXPECT_EQ(a.path, "/wavelog/index.php/api/radio");
  EXPECT_EQ(a.port, 8080);
  EXPECT_FALSE(readWebAddress("http://log.example.org/", "/x", a, why));
  EXPECT_EQ(why,
            "the site is posted to over https only (plain http only to this machine): "
            "http://log.example.org/");
  EXPECT_FALSE(readWebAddress("ftp://x", "/x", a, why));
  EXPECT_FALSE(readWebAddress("https://:443/", "/x", a, why));
}

TEST(CatCallback, QueuesTheTuneOrSaysWhyNot) {
  RigService rig;
  std::mutex busyMutex;
  std::string busy;  // read on the callback's thread
  CatCallback callback(
      rig, {"127.0.0.1", 0}, "https://log.example.org",
      [&] {
        const std::lock_guard<std::mutex> hold(busyMutex);
        return busy;
      },
      nullptr);
  const std::string self = "127.0.0.1:" + std::to_string(callback.port());
  const auto get = [&](const std::string& path, const std::string& headers = "",
                       const std::string& host = "") {
    testing::RigClient c(callback.port());
    c.send("GET " + path + " HTTP/1.1\r\nHost: " + (host.empty() ? self : host) +
           "\r\nConnection: close\r\n" + headers + "\r\n");
    return c.readUntil("\n\n", 5);
  };
  const auto status = [](const std::string& answer) { return answer.substr(9, 3); };
  EXPECT_EQ(status(get("/7010600/cw")), "200");
  const std::string fromSite = get("/7010600/cw", "Origin: https://log.example.org\r\n");
  EXPECT_EQ(status(fromSite), "200");
  EXPECT_NE(fromSite.find("Access-Control-Allow-Origin: https://log.example.org"),
            std::string::npos);
  // The site's page's browser asks first; told GET, and nothing is keyed by the asking.
  testing::RigClient ask(callback.port());
  ask.send("OPTIONS /7010600/cw HTTP/1.1\r\nHost: " + self +
           "\r\nOrigin: https://log.example.org\r\nAccess-Control-Request-Private-Network: true\r\n"
           "Connection: close\r\n\r\n");
  const std::string preflight = ask.readUntil("\r\n\r\n", 5);
  EXPECT_EQ(status(preflight), "204");
  EXPECT_NE(preflight.find("Access-Control-Allow-Private-Network: true"), std::string::npos);
  const std::string evil = get("/7010600/cw", "Origin: https://evil.example.com\r\n");
  EXPECT_EQ(status(evil), "403");
  EXPECT_NE(evil.find("only https://log.example.org may tune the radio here"), std::string::npos);
  const std::string out = get("/50313000/usb");
  EXPECT_EQ(status(out), "400");
  EXPECT_NE(out.find("frequencies are 0.1 to 29.999 MHz"), std::string::npos);
  // A page of another site's name made to resolve here (DNS rebinding) is no request of ours.
  EXPECT_EQ(status(get("/7010600/cw", "", "evil.example.com")), "421");
  {
    const std::lock_guard<std::mutex> hold(busyMutex);
    busy = "alice holds control on the browser station";
  }
  const std::string held = get("/7010600/cw");
  EXPECT_EQ(status(held), "409");
  EXPECT_NE(held.find("alice holds control"), std::string::npos);
  // The two that were taken: each a mode and a frequency, the newer in place of the older.
  std::vector<RadioSet> sets;
  rig.setReady(true);
  while (rig.waitingSets() > 0)
    rig.carryOutNextSet([&](const RadioSet& s) {
      sets.push_back(s);
      return kSetDone;
    });
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].kind, SetKind::Mode);
  EXPECT_EQ(sets[0].mode->csv, "CW");
  EXPECT_EQ(sets[1].kind, SetKind::Frequency);
  EXPECT_EQ(sets[1].hz, 7'010'600);
}

TEST(CatCallback, ListensOnLoopbackOnly) {
  RigService rig;
  EXPECT_THROW(CatCallback(
                   rig, {"0.0.0.0", 0}, "", [] { return std::string(); }, nullptr),
               ProgramEnd);
}

}  // namespace
}  // namespace paragon
