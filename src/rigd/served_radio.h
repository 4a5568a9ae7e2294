#pragma once
// One radio served: its session on a serial port, the thread contract its fronts share with the
// thread that talks to it, the fronts the operator asked for (rigctld, flrig's XML-RPC, the
// browser station) and the loop that serves them. It keeps no state outside itself, so that a
// program could serve several radios.
#include <memory>
#include <optional>
#include <string>

#include "audio/audio_feed.h"
#include "network/cat_callback.h"
#include "network/cluster_client.h"
#include "network/logger_feeds.h"
#include "network/radio_servers.h"
#include "platform/interfaces.h"
#include "radio/radio_session.h"
#include "web/web_station.h"

namespace paragon::rigd {

struct RadioSettings {
  std::string port;         // the radio's serial device
  SerialOpener opener;      // how it is opened (with the trace, when one is kept)
  ServerAddresses servers;  // rigctld and XML-RPC
  std::optional<web::StationSettings> station;  // the browser station, when asked for
  std::optional<std::string> audioDevice;       // the receive audio for its pages, when asked for
  std::optional<ClusterSettings> cluster;       // the DX-cluster node for its pages' spots
  std::optional<WavelogSettings> wavelog;       // the logging site told of every change
  std::optional<N1mmSettings> n1mm;             // the contest logger's broadcast
  std::optional<ListenAddress> catCallback;     // the site's tune-back callback
  std::string siteOrigin;                       // the only Origin the callback takes
  double pollSeconds = 2;                       // between status requests; 0: only after a set
  int snapshotDays = 30;                        // how long the page's transfers' snapshots are kept
};

class ServedRadio {
 public:
  // Takes the port (a radio another program holds stops the start with the reason: a Fault),
  // then starts the fronts (ProgramEnd with the reason when one cannot listen) and reads the
  // first status, so that the first reads are answered from the radio.
  ServedRadio(Clock& clock, RadioSettings settings, LineServer::EventLog say);
  ServedRadio(const ServedRadio&) = delete;
  ServedRadio& operator=(const ServedRadio&) = delete;
  ~ServedRadio();

  // "serving the radio on /dev/ttyS0 at 127.0.0.1:4532; the browser station at ...".
  std::string servingText() const;
  // Serves on the calling thread until a stop signal (ProgramEnd). The radio may stop answering
  // and come back (switched off, the adapter pulled): the reads say so meanwhile, and the port
  // is tried again every period.
  [[noreturn]] void serve();

 private:
  void startAudio();
  void startLoggers();

  RadioSettings settings_;
  LineServer::EventLog say_;
  RadioSession session_;
  std::unique_ptr<RadioServers> servers_;  // started once the port is taken
  std::unique_ptr<web::WebStation> web_;
  std::unique_ptr<audio::AudioFeed> audio_;  // sends to web_
  std::unique_ptr<ClusterClient> cluster_;   // sends to web_
  std::unique_ptr<LoggerFeeds> feeds_;
  std::unique_ptr<CatCallback> callback_;
};

}  // namespace paragon::rigd
