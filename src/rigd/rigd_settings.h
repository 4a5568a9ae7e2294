#pragma once
// paragon-rigd's settings: its arguments and the environment a service's settings file gives,
// read into what it starts (the fronts and their addresses, the account commands).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "network/cluster_client.h"
#include "network/logger_feeds.h"
#include "network/server_settings.h"
#include "platform/listen_address.h"
#include "web/web_station.h"

namespace paragon::rigd {

// The program's lines on stderr.
void say(std::string_view line);

struct Arguments {
  ListenAddress listen{"127.0.0.1", kRigctldPort};
  std::optional<ListenAddress> xmlrpc;  // --xmlrpc, or PARAGON_XMLRPC
  std::optional<ListenAddress> web;     // --web, or PARAGON_WEB
  std::string webCert, webKey;          // --web-cert, --web-key
  std::vector<std::string> webHosts;    // --web-host, or PARAGON_WEB_HOST
  bool vfoMode = false;                 // --vfo, or PARAGON_VFO_MODE=1
  std::optional<std::string> audio;     // --audio [DEVICE], or PARAGON_AUDIO: the sound card
  std::string cluster, call;            // --cluster HOST:PORT, --call CALL (PARAGON_CLUSTER, _CALL)
  std::string wavelog;                  // --wavelog URL, or PARAGON_WAVELOG
  std::string radioName = "PARAGON";    // --radio-name NAME, or PARAGON_RADIO_NAME
  std::optional<ListenAddress> catCallback;  // --cat-callback, or PARAGON_CAT_CALLBACK
  std::optional<ListenAddress> n1mm;         // --n1mm, or PARAGON_N1MM: where the packets go
  // The account commands: --add-user NAME [--role ROLE], --remove-user NAME, --list-users.
  std::string addUser, removeUser, role = "watch";
  bool listUsers = false;
  std::optional<int> endStatus;  // --help, --version or a wrong argument
};

// The arguments and the environment; what is wrong is said, and endStatus set.
Arguments readArguments(int argc, char** argv);

// The DX-cluster node asked for, and the call sign its login takes (`call` is PARAGON.USR's,
// unless --call names another); raises ProgramEnd with the reason when either is wrong.
std::optional<ClusterSettings> clusterSettings(const Arguments& args, std::string call);

// The loggers' feeds asked for: Wavelog's posts (its key read from PARAGON_WAVELOG_KEY_FILE) and
// N1MM's packets; raises ProgramEnd with the reason when one cannot be had.
std::optional<WavelogSettings> wavelogSettings(const Arguments& args);
std::optional<N1mmSettings> n1mmSettings(const Arguments& args);
// The origin of the Wavelog site, the only one the tune-back callback takes; empty for none.
std::string siteOrigin(const Arguments& args);

// The browser station's settings, when it is asked for; raises ProgramEnd with the reason when
// it may not serve (checked before the radio is taken).
std::optional<web::StationSettings> stationSettings(const Arguments& args);

}  // namespace paragon::rigd
