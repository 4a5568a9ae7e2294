#include "network/cluster_client.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/fault.h"
#include "platform/system_clock.h"
#include "platform/tcp_connection.h"

namespace paragon {
namespace {

constexpr std::size_t kFloodLines = 1000;  // a minute's lines beyond which the node floods

// Seconds to the tenth: "20 s", "0.2 s".
std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", std::round(s * 10) / 10);
  return text;
}

}  // namespace

ClusterClient::ClusterClient(ClusterSettings settings, Spots spots, States states, Log log,
                             ClusterTiming timing)
    : settings_(std::move(settings)),
      name_(settings_.host + ":" + std::to_string(settings_.port)),
      spots_(std::move(spots)),
      states_(std::move(states)),
      log_(std::move(log)),
      timing_(timing),
      thread_([this] { run(); }) {}

ClusterClient::~ClusterClient() {
  stop_.signal();
  thread_.join();
}

void ClusterClient::run() {
  double lastTry = -1e9;
  std::string said;  // the last failure said, not said again until another comes
  while (!stop_.wait(0)) {
    lastTry = steadySeconds();
    bool had = false;
    std::string why;
    try {
      states_("Connecting to the DX cluster " + name_ + "…", false);
      TcpConnection node(settings_.host, settings_.port, timing_.connectSeconds, stop_);
      if (stop_.wait(0)) return;
      had = true;
      said.clear();
      log_("cluster: connected to " + name_);
      states_("Connected to the DX cluster " + name_ + ", waiting for its login prompt", false);
      serve(node);
      if (stop_.wait(0)) return;
    } catch (const Fault& f) {
      if (stop_.wait(0)) return;
      why = f.subject();
    }
    // A connection that was had is made again soon; tries that fail are spaced out.
    const double wait = std::max(had ? timing_.firstRetrySeconds : 0.0,
                                 lastTry + timing_.retrySeconds - steadySeconds());
    const std::string again = "; trying again in " + seconds(std::max(wait, 0.0));
    std::string words = had ? "The DX cluster " + name_ : "No spots: " + why;
    if (had && why.empty()) words += " closed the connection";
    if (had && !why.empty()) words.append(" was lost (").append(why).append(")");
    if (words != said) log_(std::string("cluster: ").append(words).append(again));
    said = words;
    states_(words.append(again), false);
    stop_.wait(std::max(wait, 0.0));
  }
}

void ClusterClient::serve(TcpConnection& node) {
  NodeText text;
  bool loggedIn = false;
  double lastByte = steadySeconds();
  double reportAt = lastByte + timing_.reportSeconds;
  std::size_t lines = 0, tooLongSaid = 0;
  const auto login = [&] {
    node.write(settings_.call + "\r\n");
    loggedIn = true;
    log_("cluster: logged in to " + name_ + " as " + settings_.call);
    states_("Spots from " + name_ + " (logged in as " + settings_.call + ")", true);
  };
  while (!stop_.wait(0)) {
    const auto bytes = node.read(1);
    const double now = steadySeconds();
    if (!bytes) return;  // the node closed the connection
    if (now >= reportAt) {
      if (text.tooLong() != tooLongSaid)
        log_("cluster: " + std::to_string(text.tooLong() - tooLongSaid) + " lines from " + name_ +
             " skipped: longer than " + std::to_string(NodeText::kLongestLine) + " bytes");
      if (lines > kFloodLines)
        log_("cluster: " + name_ + " sent " + std::to_string(lines) + " lines in " +
             seconds(timing_.reportSeconds) + " (each read, the spots kept to their bound)");
      tooLongSaid = text.tooLong();
      lines = 0;
      reportAt = now + timing_.reportSeconds;
    }
    if (bytes->empty()) {
      if (now - lastByte > timing_.quietSeconds)
        throw Fault(errc::kDeviceTimeout, "nothing for " + seconds(timing_.quietSeconds));
      continue;
    }
    lastByte = now;
    std::string replies;
    for (const std::string& line : text.feed(*bytes, replies)) {
      ++lines;
      if (!loggedIn && asksForCall(line)) {
        login();
      } else if (auto spot = readSpotLine(line)) {
        spot->receivedMs = epochMs();
        spots_(std::move(*spot));
      }
    }
    if (!replies.empty()) node.write(replies);
    // The prompt waits on a line of its own, not ended: what follows the answer is a new line.
    if (!loggedIn && asksForCall(text.partial())) {
      login();
      text.endLine();
    }
  }
}

}  // namespace paragon
