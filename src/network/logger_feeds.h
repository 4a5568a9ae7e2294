#pragma once
// The loggers told of every change of the radio, each on a thread of its own that never waits
// on the radio's (nor it on them): Wavelog's or Cloudlog's api/radio posted over HTTPS when the
// frequency or mode changes (at most one a second, the last state always sent) and every half
// hour without a change; N1MM Logger+'s radio broadcast sent as UDP XML on every change and at
// least every ten seconds. A failure is said in the log at most once a minute, with the
// server's answer.
//
// Threads: the owner makes and destroys it; `show` from any thread (the radio's: it only takes
// the view and wakes the feed).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "network/logger_messages.h"
#include "platform/http_post.h"

namespace paragon {

// One logger's feed: `send` tells it of the radio (raising Fault when it cannot), at most once
// each `leastSeconds`, on a change, and after `everySeconds` without one.
class RadioFeed {
 public:
  using Send = std::function<void(const LoggedRadio&)>;
  using Log = std::function<void(const std::string&)>;
  struct Timing {
    double leastSeconds = 0;
    double everySeconds = 10;
    double failureSeconds = 60;  // a failure is said at most this often
  };
  RadioFeed(std::string name, Send send, Log log, Timing timing);
  ~RadioFeed();
  RadioFeed(const RadioFeed&) = delete;
  RadioFeed& operator=(const RadioFeed&) = delete;
  void show(const RadioView& view);

 private:
  void run();

  const std::string name_;
  Send send_;
  Log log_;
  const Timing timing_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<LoggedRadio> radio_;  // the latest, under mutex_
  bool stop_ = false;                 // under mutex_
  std::thread thread_;                // last: it uses everything above
};

struct WavelogSettings {
  WebAddress api;         // the site's api/radio
  std::string key;        // the API key, read from its 0600 file
  std::string radioName;  // as the site lists the radio
};
inline constexpr int kN1mmPort = 12060;

struct N1mmSettings {
  std::string host = "127.0.0.1";
  int port = 12060;
  std::string stationName;  // this computer's name
  std::string radioName = "PARAGON";
};

inline constexpr RadioFeed::Timing kWavelogTiming{1, 30 * 60, 60};
inline constexpr RadioFeed::Timing kN1mmTiming{0, 10, 60};

// The feeds asked for, over one view.
class LoggerFeeds {
 public:
  LoggerFeeds(const std::optional<WavelogSettings>& wavelog,
              const std::optional<N1mmSettings>& n1mm, const RadioFeed::Log& log);
  void show(const RadioView& view);

 private:
  std::optional<RadioFeed> wavelog_, n1mm_;
};

// The API key of a 0600 file (its first line), or nothing with the reason: a file others may
// read, none, or an empty one.
std::optional<std::string> readKeyFile(const std::string& path, std::string& why);

}  // namespace paragon
