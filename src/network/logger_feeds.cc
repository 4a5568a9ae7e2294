#include "network/logger_feeds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <utility>

#include "platform/fault.h"

namespace paragon {
namespace {

using Steady = std::chrono::steady_clock;

Steady::duration span(double seconds) {
  return std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(seconds));
}

constexpr double kPostSeconds = 10;  // for the site to answer a post

// The server's answer in a line of the log: its first 200 characters, on one line.
std::string answerText(const HttpAnswer& a) {
  std::string body = a.body.substr(0, 200);
  for (char& c : body)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "answered " + std::to_string(a.status) + (body.empty() ? "" : ": " + body);
}

}  // namespace

RadioFeed::RadioFeed(std::string name, Send send, Log log, Timing timing)
    : name_(std::move(name)),
      send_(std::move(send)),
      log_(std::move(log)),
      timing_(timing),
      thread_([this] { run(); }) {}

RadioFeed::~RadioFeed() {
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RadioFeed::show(const RadioView& view) {
  const auto radio = loggedRadio(view);
  if (!radio) return;
  {
    const std::lock_guard<std::mutex> hold(mutex_);
    if (radio_ == radio) return;
    radio_ = radio;
  }
  wake_.notify_all();
}

void RadioFeed::run() {
  std::optional<LoggedRadio> sent;
  auto sentAt = Steady::now() - span(timing_.everySeconds);
  auto failureSaidAt = Steady::now() - span(timing_.failureSeconds);
  std::unique_lock<std::mutex> hold(mutex_);
  for (;;) {
    // Sent when it changed and the least time has passed, or when the longest has.
    const auto due = [&] {
      if (!radio_) return Steady::time_point::max();
      return radio_ != sent ? sentAt + span(timing_.leastSeconds)
                            : sentAt + span(timing_.everySeconds);
    };
    while (!stop_ && Steady::now() < due()) {
      if (due() == Steady::time_point::max())
        wake_.wait(hold);
      else
        wake_.wait_until(hold, due());
    }
    if (stop_) return;
    const LoggedRadio radio = *radio_;
    hold.unlock();
    sentAt = Steady::now();
    try {
      send_(radio);
    } catch (const Fault& f) {
      if (Steady::now() - failureSaidAt >= span(timing_.failureSeconds)) {
        log_(name_ + ": " + f.subject());
        failureSaidAt = Steady::now();
      }
    }
    // The state is sent once; a failure waits for the next change or the longest time.
    sent = radio;
    hold.lock();
  }
}

LoggerFeeds::LoggerFeeds(const std::optional<WavelogSettings>& wavelog,
                         const std::optional<N1mmSettings>& n1mm, const RadioFeed::Log& log) {
  if (wavelog)
    wavelog_.emplace(
        "wavelog",
        [w = *wavelog](const LoggedRadio& radio) {
          const auto now = std::chrono::system_clock::now().time_since_epoch();
          const HttpAnswer a = postJson(
              w.api,
              wavelogRadioBody(radio, w.key, w.radioName,
                               std::chrono::duration_cast<std::chrono::seconds>(now).count()),
              kPostSeconds);
          if (a.status < 200 || a.status > 299)
            throw Fault(errc::kDeviceFault, w.api.host + " " + answerText(a));
        },
        log, kWavelogTiming);
  if (n1mm)
    n1mm_.emplace(
        "n1mm",
        [n = *n1mm](const LoggedRadio& radio) {
          sendDatagram(n.host, n.port, n1mmRadioInfo(radio, n.stationName, n.radioName));
        },
        log, kN1mmTiming);
}

void LoggerFeeds::show(const RadioView& view) {
  if (wavelog_) wavelog_->show(view);
  if (n1mm_) n1mm_->show(view);
}

std::optional<std::string> readKeyFile(const std::string& path, std::string& why) {
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0) {
    why = path + ": " + systemMessage(errno);
    return std::nullopt;
  }
  // The key opens the site's log: a file others may read is refused, as the users file is.
  if ((s.st_mode & 077) != 0) {
    why = path + " may be read by others: chmod 600 " + path;
    return std::nullopt;
  }
  std::ifstream in(path);
  std::string key;
  std::getline(in, key);
  while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
  if (key.empty()) {
    why = path + " holds no key";
    return std::nullopt;
  }
  return key;
}

}  // namespace paragon
