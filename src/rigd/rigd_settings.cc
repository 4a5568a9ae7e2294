#include "rigd/rigd_settings.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "foundations/command_line.h"
#include "network/cat_callback.h"
#include "network/flrig_server.h"
#include "platform/environment.h"
#include "platform/program_end.h"
#include "radio/band_plan.h"
#include "web/user_accounts.h"

namespace paragon::rigd {
namespace {

constexpr std::string_view kHelp =
    "Usage: paragon-rigd [--listen [ADDRESS:]PORT] [--vfo] [--xmlrpc [[ADDRESS:]PORT]]\n"
    "                    [--web [[ADDRESS:]PORT] [--web-cert FILE --web-key FILE]\n"
    "                    [--audio [DEVICE]] [--cluster HOST:PORT [--call CALL]]]\n"
    "                    [--wavelog URL [--radio-name NAME]] [--cat-callback [[ADDRESS:]PORT]]\n"
    "                    [--n1mm [[ADDRESS:]PORT]]\n"
    "       paragon-rigd --add-user NAME [--role control|watch] | --remove-user NAME |\n"
    "                    --list-users\n"
    "Serves the PARAGON over the rigctld network protocol (as Hamlib's NET rigctl model\n"
    "speaks it) to logging and digital-mode programs, without a screen. It listens on\n"
    "127.0.0.1:4532 unless --listen names another address or port, and ends on SIGTERM or\n"
    "Ctrl-C. On stderr: a client's host when it first connects and leaves, then at most\n"
    "a line a minute with how many connections it made.\n"
    "  --vfo    every client in VFO mode from its start (a VFO before each command's\n"
    "           arguments), as rigctld --vfo, for clients that never send set_vfo_opt\n"
    "  --xmlrpc also serve flrig's XML-RPC (fldigi, logging gateways), on 127.0.0.1:12345\n"
    "           unless an address or port is named\n"
    "  --web    also serve the browser station (the panel in a browser, behind accounts) on\n"
    "           127.0.0.1:8734 unless an address or port is named; any other address only\n"
    "           with --web-cert FILE --web-key FILE (TLS, PEM files)\n"
    "  --audio  send the radio's receive audio to the station's pages that listen, taken\n"
    "           from the sound card the radio's audio reaches (its ALSA DEVICE as arecord -L\n"
    "           names it: hw:1,0, plughw:CARD=Device; default unless named); a device\n"
    "           that will not open or goes away is tried again every 5 s\n"
    "  --cluster HOST:PORT  show the spots of this DX-cluster node on the station's pages\n"
    "           (a click tunes the radio to one); the node is yours to name: none is\n"
    "           contacted otherwise\n"
    "  --call CALL  the call sign given at the node's login (default the call sign of\n"
    "           PARAGON.USR)\n"
    "  --wavelog URL  tell a Wavelog or Cloudlog site (its address, https://log.example.org/)\n"
    "           the radio's frequency and mode as they change, with the API key of the file\n"
    "           PARAGON_WAVELOG_KEY_FILE (mode 0600), as the radio --radio-name names\n"
    "           (default PARAGON)\n"
    "  --cat-callback  answer the site's tune-back callback, GET /HZ/MODE, on 127.0.0.1:54321\n"
    "           unless a loopback address or port is named\n"
    "  --n1mm   send N1MM Logger+'s radio broadcast (UDP XML) to 127.0.0.1:12060 unless an\n"
    "           address or port is named, on every change and every 10 s\n"
    "  --web-host NAME  a name the station is reached by besides its address and\n"
    "           localhost (a page of any other name is refused); may be given again\n"
    "  --add-user NAME [--role control|watch]  add a station user (or change one's password\n"
    "           and role; watch unless named): the password is asked twice on a terminal,\n"
    "           or read as one line of standard input\n"
    "  --remove-user NAME, --list-users  the station's users\n\n"
    "It reads:\n"
    "  PARAGON_LISTEN   [ADDRESS:]PORT when --listen is not given\n"
    "  PARAGON_PORT     the radio's serial device (default /dev/ttyS0), 1200 baud 8N1\n"
    "  PARAGON_TRACE    a plain file to which every command sent and reply read is\n"
    "                   appended, with the time\n"
    "  PARAGON_VFO_MODE 1: as --vfo\n"
    "  PARAGON_XMLRPC   [ADDRESS:]PORT when --xmlrpc is not given: serve flrig's XML-RPC\n"
    "  PARAGON_WEB      [ADDRESS:]PORT when --web is not given: serve the browser station\n"
    "  PARAGON_WEB_CERT, PARAGON_WEB_KEY  the station's TLS certificate and key\n"
    "  PARAGON_WEB_HOST the names as --web-host, separated by commas\n"
    "  PARAGON_AUDIO    the sound card's DEVICE when --audio is not given: send the audio\n"
    "  PARAGON_CLUSTER, PARAGON_CALL  HOST:PORT and CALL when --cluster and --call are not\n"
    "                   given\n"
    "  PARAGON_WAVELOG, PARAGON_RADIO_NAME, PARAGON_CAT_CALLBACK, PARAGON_N1MM  as their\n"
    "                   options\n"
    "  PARAGON_WAVELOG_KEY_FILE  the file (mode 0600) of the site's API key, never given\n"
    "                   on the command line\n"
    "  PARAGON_USERS    the station's users file (default ~/.config/paragon/users)\n"
    "  PARAGON_REGION   the IARU region (1, 2 or 3; default 1) whose band plan the\n"
    "                   station's panel follows\n"
    "  PARAGON_MEMORIES the folder of the memory files the station's memories page\n"
    "                   shows and transfers (default the current folder)\n"
    "  PARAGON_SNAPSHOT_DAYS  the days the snapshots of the radio's channels made before\n"
    "                   the page's loads, updates and erases are kept (default 30; 0: none)\n"
    "  PARAGON_POLL     seconds between status requests, from which the reads are\n"
    "                   answered, while no page or client watches (then a tenth of a\n"
    "                   second after each status read); default 2; 0: only after a set\n"
    "  PARAGON.USR      the delays in the current folder (the defaults when there is none)\n";

}  // namespace

void say(std::string_view line) {
  std::fprintf(stderr, "paragon-rigd: %.*s\n", static_cast<int>(line.size()), line.data());
}

namespace {

// Takes `text` as an address to listen on into `into`, or says what is wrong with it (`from`
// names where it came from) and sets the exit status of a wrong argument.
bool takeListenAddress(std::string_view text, std::string_view from, Arguments& a,
                       std::optional<ListenAddress>& into) {
  std::string why;
  const auto address = parseListenAddress(text, why);
  if (!address) {
    say(std::string(from) + ": " + why);
    a.endStatus = 2;
    return false;
  }
  into = *address;
  return true;
}

constexpr std::string_view kArgumentsTaken =
    "--listen [ADDRESS:]PORT, --vfo, --xmlrpc [[ADDRESS:]PORT], --web [[ADDRESS:]PORT], "
    "--web-cert FILE, --web-key FILE, --web-host NAME, --audio [DEVICE], --cluster HOST:PORT, "
    "--call CALL, --wavelog URL, --radio-name NAME, --cat-callback [[ADDRESS:]PORT], "
    "--n1mm [[ADDRESS:]PORT], --add-user NAME [--role "
    "control|watch], "
    "--remove-user "
    "NAME and --list-users";

// The addresses and the station's files from the environment, as a service's settings file
// gives them; the options go before them. False after saying what is wrong.
bool readEnvironment(Arguments& a, std::optional<ListenAddress>& listen) {
  const struct {
    const char* name;
    std::optional<ListenAddress>& into;
  } addresses[] = {{"PARAGON_LISTEN", listen},
                   {"PARAGON_XMLRPC", a.xmlrpc},
                   {"PARAGON_WEB", a.web},
                   {"PARAGON_CAT_CALLBACK", a.catCallback},
                   {"PARAGON_N1MM", a.n1mm}};
  for (const auto& e : addresses)
    if (const char* env = environmentValue(e.name);
        env && *env && !takeListenAddress(env, e.name, a, e.into))
      return false;
  if (const char* device = environmentValue("PARAGON_AUDIO"); device && *device) a.audio = device;
  if (const char* node = environmentValue("PARAGON_CLUSTER")) a.cluster = node;
  if (const char* call = environmentValue("PARAGON_CALL")) a.call = call;
  if (const char* site = environmentValue("PARAGON_WAVELOG")) a.wavelog = site;
  if (const char* name = environmentValue("PARAGON_RADIO_NAME"); name && *name) a.radioName = name;
  if (const char* cert = environmentValue("PARAGON_WEB_CERT")) a.webCert = cert;
  if (const char* key = environmentValue("PARAGON_WEB_KEY")) a.webKey = key;
  if (const char* hosts = environmentValue("PARAGON_WEB_HOST")) {
    std::string_view rest = hosts;
    while (!rest.empty()) {
      const std::string_view name = rest.substr(0, rest.find(','));
      if (!name.empty()) a.webHosts.emplace_back(name);
      rest.remove_prefix(std::min(rest.size(), name.size() + 1));
    }
  }
  return true;
}

// Takes the option at argv[i] and its value when it is one of the program's own (`own`); returns
// the index of the last argument taken, or -1 after saying what is wrong.
int takeOption(int i, int argc, char** argv, Arguments& a, std::optional<ListenAddress>& listen,
               bool& own) {
  own = true;
  const std::string arg = argv[i];
  const std::string name = arg.substr(0, arg.find('='));
  const bool inline_ = name.size() < arg.size();
  const std::string given = inline_ ? arg.substr(name.size() + 1) : "";
  const auto value = [&]() -> std::string {
    return inline_ ? given : (i + 1 < argc ? argv[++i] : "");
  };
  if (arg == "--vfo" || arg == "--list-users") {
    (arg == "--vfo" ? a.vfoMode : a.listUsers) = true;
    return i;
  }
  if (name == "--listen") {
    const std::string text = value();
    if (text.empty()) say("--listen needs [ADDRESS:]PORT (try --help)");
    return !text.empty() && takeListenAddress(text, "--listen", a, listen) ? i : -1;
  }
  // The options whose address may be left out (flrig's and the station's usual one).
  const struct {
    std::string_view name;
    std::optional<ListenAddress>& into;
    int usualPort;
  } optional[] = {{"--xmlrpc", a.xmlrpc, kXmlRpcPort},
                  {"--web", a.web, web::kWebPort},
                  {"--cat-callback", a.catCallback, kCatCallbackPort},
                  {"--n1mm", a.n1mm, kN1mmPort}};
  for (const auto& o : optional) {
    if (name != o.name) continue;
    // Alone (or before another option) it asks for the usual address.
    std::string text = given;
    if (!inline_ && i + 1 < argc && argv[i + 1][0] != '-') text = argv[++i];
    if (text.empty()) {
      o.into = ListenAddress{"127.0.0.1", o.usualPort};
      return i;
    }
    return takeListenAddress(text, o.name, a, o.into) ? i : -1;
  }
  if (name == "--audio") {
    // Alone (or before another option) it takes the system's default device.
    std::string device = given;
    if (!inline_ && i + 1 < argc && argv[i + 1][0] != '-') device = argv[++i];
    a.audio = device.empty() ? "default" : device;
    return i;
  }
  const struct {
    std::string_view name;
    std::string* value;
  } valued[] = {
      {"--web-cert", &a.webCert}, {"--web-key", &a.webKey},  {"--add-user", &a.addUser},
      {"--cluster", &a.cluster},  {"--call", &a.call},       {"--remove-user", &a.removeUser},
      {"--role", &a.role},        {"--wavelog", &a.wavelog}, {"--radio-name", &a.radioName}};
  if (name == "--web-host") {
    const std::string host = value();
    if (host.empty()) {
      say("--web-host needs a NAME (try --help)");
      return -1;
    }
    a.webHosts.push_back(host);
    return i;
  }
  for (const auto& o : valued) {
    if (name != o.name) continue;
    *o.value = value();
    if (!o.value->empty()) return i;
    say(std::string(o.name) + " needs a value (try --help)");
    return -1;
  }
  own = false;
  return i;
}

}  // namespace

Arguments readArguments(int argc, char** argv) {
  Arguments a;
  std::optional<ListenAddress> listen;
  if (!readEnvironment(a, listen)) return a;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    bool own = false;
    const int last = takeOption(i, argc, argv, a, listen, own);
    if (last < 0) {
      a.endStatus = 2;
      return a;
    }
    if (!own) rest.push_back(argv[i]);
    i = last;
  }
  if (listen) a.listen = *listen;
  if (rest.size() > 1) {
    const std::string first = rest[1];
    if (rest.size() > 2 || (first != "--help" && first != "-h" && first != "--version")) {
      say("unknown argument '" + first + "'; it takes " + std::string(kArgumentsTaken) +
          " (try --help)");
      a.endStatus = 2;
      return a;
    }
  }
  a.endStatus =
      handleCommandLine(static_cast<int>(rest.size()), rest.data(), "paragon-rigd", kHelp);
  if (!a.endStatus) {
    std::string why;
    const auto fromEnvironment = vfoModeFromEnvironment(why);
    if (!fromEnvironment) {
      say("PARAGON_VFO_MODE: " + why);
      a.endStatus = 2;
    } else {
      a.vfoMode = a.vfoMode || *fromEnvironment;
    }
  }
  const bool serving = a.addUser.empty() && a.removeUser.empty() && !a.listUsers;
  if (!a.endStatus && serving && !a.web && (a.audio || !a.cluster.empty())) {
    say(a.audio ? "--audio sends the receive audio to the browser station's pages: give --web too"
                : "--cluster shows the spots on the browser station's pages: give --web too");
    a.endStatus = 2;
  }
  if (!a.endStatus && !web::roleNamed(a.role)) {
    say("--role is control or watch, not '" + a.role + "'");
    a.endStatus = 2;
  }
  return a;
}

std::optional<ClusterSettings> clusterSettings(const Arguments& args, std::string call) {
  if (args.cluster.empty()) return std::nullopt;
  const auto colon = args.cluster.rfind(':');
  const std::string host = colon == std::string::npos ? "" : args.cluster.substr(0, colon);
  const std::string port = colon == std::string::npos ? "" : args.cluster.substr(colon + 1);
  const bool digits =
      !port.empty() && port.size() <= 5 &&
      std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (host.empty() || !digits || std::stoi(port) < 1 || std::stoi(port) > 65535)
    throw ProgramEnd{2, "--cluster takes the node as HOST:PORT (dxc.example.org:7300), not '" +
                            args.cluster + "'"};
  if (!args.call.empty()) call = args.call;
  while (!call.empty() && call.back() == ' ') call.pop_back();
  while (!call.empty() && call.front() == ' ') call.erase(0, 1);
  const bool callSign =
      !call.empty() && call.size() <= 15 && std::all_of(call.begin(), call.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '/' || c == '-';
      });
  if (!callSign)
    throw ProgramEnd{2, call.empty()
                            ? "--cluster needs your call sign for the node's login: --call CALL "
                              "(PARAGON_CALL), or the call sign of PARAGON.USR"
                            : "'" + call + "' is no call sign for the node's login"};
  return ClusterSettings{host, std::stoi(port), call};
}

std::optional<WavelogSettings> wavelogSettings(const Arguments& args) {
  if (args.wavelog.empty()) return std::nullopt;
  WavelogSettings w;
  std::string why;
  if (!readWebAddress(args.wavelog, "/index.php/api/radio", w.api, why))
    throw ProgramEnd{2, "--wavelog: " + why};
  const char* keyFile = environmentValue("PARAGON_WAVELOG_KEY_FILE");
  if (!keyFile || !*keyFile)
    throw ProgramEnd{2,
                     "--wavelog needs the site's API key in a file of mode 0600, named by "
                     "PARAGON_WAVELOG_KEY_FILE (never on the command line)"};
  const auto key = readKeyFile(keyFile, why);
  if (!key) throw ProgramEnd{2, "PARAGON_WAVELOG_KEY_FILE: " + why};
  w.key = *key;
  w.radioName = args.radioName;
  return w;
}

std::optional<N1mmSettings> n1mmSettings(const Arguments& args) {
  if (!args.n1mm) return std::nullopt;
  N1mmSettings n;
  n.host = args.n1mm->host.empty() ? "127.0.0.1" : args.n1mm->host;
  n.port = args.n1mm->port;
  char host[256] = {};
  n.stationName = ::gethostname(host, sizeof host - 1) == 0 ? host : "paragon";
  n.radioName = args.radioName;
  return n;
}

std::string siteOrigin(const Arguments& args) {
  WebAddress a;
  std::string why;
  if (args.wavelog.empty() || !readWebAddress(args.wavelog, "", a, why)) return "";
  const bool usual = a.port == (a.tls ? 443 : 80);
  return std::string(a.tls ? "https://" : "http://") + a.host +
         (usual ? "" : ":" + std::to_string(a.port));
}

std::optional<web::StationSettings> stationSettings(const Arguments& args) {
  if (!args.web) return std::nullopt;
  web::StationSettings station{*args.web, std::nullopt, web::usersFilePath(), ""};
  station.hostNames = args.webHosts;
  if (const char* folder = environmentValue("PARAGON_MEMORIES"); folder && *folder)
    station.memoriesDir = folder;
  std::string notRegion;
  const auto region = regionFromText(environmentValue("PARAGON_REGION"), notRegion);
  if (!region) throw ProgramEnd{2, "PARAGON_REGION: " + notRegion};
  station.region = *region;
  if (!args.webCert.empty() || !args.webKey.empty()) {
    if (args.webCert.empty() || args.webKey.empty())
      throw ProgramEnd{2, "TLS needs both --web-cert FILE and --web-key FILE"};
    station.tls = HttpServer::Tls{args.webCert, args.webKey};
  }
  // Checked before the radio is taken: a station that may not serve stops the start.
  if (const auto why = web::refusalToServe(station)) throw ProgramEnd{1, *why};
  return station;
}

}  // namespace paragon::rigd
