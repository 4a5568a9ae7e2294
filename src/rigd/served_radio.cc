#include "rigd/served_radio.h"

#include <utility>

#include "audio/opus_stream.h"
#include "network/idle_service.h"
#include "network/server_settings.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"
#include "settings/user_settings.h"

namespace paragon::rigd {

ServedRadio::ServedRadio(Clock& clock, RadioSettings settings, LineServer::EventLog say)
    : settings_(std::move(settings)),
      say_(std::move(say)),
      // The status is decoded in full, as the console decodes it.
      session_(clock, ".", settings_.opener, settings_.port, nullptr) {
  RadioSession& s = session_;
  s.settings = readUserSettings(s.dir);
  // The port is taken before the network is offered: a radio another program holds stops the
  // start with the reason.
  openRadio(s);
  servers_ = std::make_unique<RadioServers>(settings_.servers, say_);
  RigService& rig = *servers_->rig();
  if (auto& station = settings_.station) {
    station->callSign = s.settings.callSign;
    // The memories page's transfers run here, on the files of its folder, with the snapshots
    // the programs keep.
    s.store.dir = station->memoriesDir;
    s.snapshotDays = settings_.snapshotDays;
    rig.runJobs(true);
    web_ = std::make_unique<web::WebStation>(rig, *station, say_);
    startAudio();
    if (settings_.cluster) {
      cluster_ = std::make_unique<ClusterClient>(
          *settings_.cluster, [this](DxSpot spot) { web_->spot(std::move(spot)); },
          [this](const std::string& words, bool receiving) { web_->showCluster(receiving, words); },
          [this](const std::string& line) { say_(line); });
    } else {
      web_->showCluster(false, "No spots: paragon-rigd runs without --cluster HOST:PORT");
    }
  }
  startLoggers();
  // Each status to the pages and the loggers: each only takes it, and none waits on another.
  rig.watch([this](const RadioView& view) {
    if (web_) web_->show(view);
    if (feeds_) feeds_->show(view);
  });
  s.statusSeen = [&rig](const DecodedStatus* status) { rig.publish(status); };
  // The first status before the word that it serves, so that the first reads are answered
  // from the radio; a radio silent at the start is said by the serving loop.
  try {
    (void)readRadioStatus(s);
  } catch (const Fault&) {
  }
  // From the word on, a set waits for the serving loop rather than finding it not yet there.
  rig.setReady(true);
}

// The receive audio on its own thread, from the sound card to the pages that listen; without
// one the pages say so.
void ServedRadio::startAudio() {
  if (!settings_.audioDevice) return web_->showAudio(false, audio::noAudioAsked().words);
  audio_ = std::make_unique<audio::AudioFeed>(
      *settings_.audioDevice,
      [](const std::string& device) { return openSoundCard(device, audio::kRate); },
      [this](std::string frame) { web_->hear(std::move(frame)); },
      [this](const audio::AudioState& state) { web_->showAudio(state.on, state.words); },
      [this](const std::string& line) { say_(line); });
}

// The loggers told of every change, and the site's callback, which tunes the radio unless a
// transfer runs or a page holds control.
void ServedRadio::startLoggers() {
  if (settings_.wavelog || settings_.n1mm)
    feeds_ = std::make_unique<LoggerFeeds>(settings_.wavelog, settings_.n1mm,
                                           [this](const std::string& line) { say_(line); });
  if (!settings_.catCallback) return;
  RigService& rig = *servers_->rig();
  callback_ = std::make_unique<CatCallback>(
      rig, *settings_.catCallback, settings_.siteOrigin,
      [this, &rig]() -> std::string {
        if (rig.jobHeld()) return "a transfer of the radio's memories runs: wait for its end";
        if (web_)
          if (const std::string holder = web_->controlHolder(); !holder.empty())
            return holder + " holds control on the browser station";
        return "";
      },
      say_);
}

// The callback, the audio and the cluster first, which send to the station; then the station: its
// pages and jobs let go of the contract before the servers end it.
ServedRadio::~ServedRadio() {
  callback_.reset();
  feeds_.reset();
  cluster_.reset();
  audio_.reset();
  web_.reset();
}

std::string ServedRadio::servingText() const {
  std::string text = "serving the radio on " + settings_.port + " at " + servers_->where();
  if (web_) text += "; the browser station at " + web_->address();
  if (callback_)
    text += "; the tune-back callback at " +
            addressText(
                {settings_.catCallback->host.empty() ? "127.0.0.1" : settings_.catCallback->host,
                 callback_->port()});
  if (feeds_) text += settings_.wavelog ? "; telling " + settings_.wavelog->api.host : "";
  if (feeds_ && settings_.n1mm)
    text += "; N1MM's broadcast to " + addressText({settings_.n1mm->host, settings_.n1mm->port});
  return text;
}

void ServedRadio::serve() {
  RadioSession& s = session_;
  RigService& rig = *servers_->rig();
  const double pollSeconds = settings_.pollSeconds;
  const double retrySeconds = pollSeconds > 0 ? pollSeconds : kDefaultPollSeconds;
  const IdleWait wait = [](double seconds, const Wakeup* wake) {
    wake->wait(seconds, &stopWakeup());
    checkForStop();
    return false;
  };
  // What the line has to tell the operator (a trace that stopped) goes to the log.
  const StatusRefresh refresh = [this, &s] {
    if (const std::string notice = readRadioStatus(s); !notice.empty()) say_(notice);
  };
  // A page open or a client connected: the status as often as the line allows.
  const auto watched = [this] { return (web_ && web_->pages() > 0) || servers_->clients() > 0; };
  std::string problem;
  for (;;) {
    try {
      if (!radioLinkOpen(s.link)) openRadio(s);
      refresh();
      if (!problem.empty()) say_("the radio answers again");
      problem.clear();
      serveWhileIdle(s, {&rig, pollSeconds, refresh, nullptr, watched, kWatchedPollSeconds}, wait);
    } catch (const Fault& f) {
      rig.publish(nullptr);
      rig.setReady(false);  // the sets that came meanwhile are answered busy, not left waiting
      if (f.code() != errc::kDeviceTimeout) closeRadioLink(s.link);
      if (f.what() != problem) say_(std::string(f.what()) + "; trying again while serving");
      problem = f.what();
      rig.wakeup().clear();
      rig.wakeup().wait(retrySeconds, &stopWakeup());
      checkForStop();
    }
  }
}

}  // namespace paragon::rigd
