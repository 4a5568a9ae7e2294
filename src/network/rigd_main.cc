// paragon-rigd: the radio served over the rigctld protocol without a screen, for an operator
// whose logging or digital-mode program is all the panel needed.
#include <clocale>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "foundations/command_line.h"
#include "network/idle_service.h"
#include "network/radio_servers.h"
#include "network/server_settings.h"
#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/radio_opener.h"
#include "platform/system_clock.h"
#include "platform/terminal_guard.h"
#include "platform/termios_serial.h"
#include "settings/user_settings.h"

namespace paragon {
namespace {

constexpr std::string_view kHelp =
    "Usage: paragon-rigd [--listen [ADDRESS:]PORT] [--vfo] [--xmlrpc [[ADDRESS:]PORT]]\n"
    "Serves the PARAGON over the rigctld network protocol (as Hamlib's NET rigctl model\n"
    "speaks it) to logging and digital-mode programs, without a screen. It listens on\n"
    "127.0.0.1:4532 unless --listen names another address or port, and ends on SIGTERM or\n"
    "Ctrl-C. On stderr: a client's host when it first connects and leaves, then at most\n"
    "a line a minute with how many connections it made.\n"
    "  --vfo    every client in VFO mode from its start (a VFO before each command's\n"
    "           arguments), as rigctld --vfo, for clients that never send set_vfo_opt\n"
    "  --xmlrpc also serve flrig's XML-RPC (fldigi, logging gateways), on 127.0.0.1:12345\n"
    "           unless an address or port is named\n\n"
    "It reads:\n"
    "  PARAGON_LISTEN   [ADDRESS:]PORT when --listen is not given\n"
    "  PARAGON_PORT     the radio's serial device (default /dev/ttyS0), 1200 baud 8N1\n"
    "  PARAGON_TRACE    a plain file to which every command sent and reply read is\n"
    "                   appended, with the time\n"
    "  PARAGON_VFO_MODE 1: as --vfo\n"
    "  PARAGON_XMLRPC   [ADDRESS:]PORT when --xmlrpc is not given: serve flrig's XML-RPC\n"
    "  PARAGON_POLL     seconds between status requests, from which the reads are\n"
    "                   answered (default 2; 0: only after a set)\n"
    "  PARAGON.USR      the delays in the current folder (the defaults when there is none)\n";

void say(std::string_view line) {
  std::fprintf(stderr, "paragon-rigd: %.*s\n", static_cast<int>(line.size()), line.data());
}

struct Arguments {
  ListenAddress listen{"127.0.0.1", kRigctldPort};
  std::optional<ListenAddress> xmlrpc;  // --xmlrpc, or PARAGON_XMLRPC
  bool vfoMode = false;                 // --vfo, or PARAGON_VFO_MODE=1
  std::optional<int> endStatus;         // --help, --version or a wrong argument
};

// Takes `text` as the address to listen on, or says what is wrong with it (`from` names where
// it came from) and sets the exit status of a wrong argument.
bool takeListenAddress(std::string_view text, std::string_view from, Arguments& a,
                       bool xmlrpc = false) {
  std::string why;
  const auto address = parseListenAddress(text, why);
  if (!address) {
    say(std::string(from) + ": " + why);
    a.endStatus = 2;
    return false;
  }
  (xmlrpc ? a.xmlrpc.emplace() : a.listen) = *address;
  return true;
}

Arguments readArguments(int argc, char** argv) {
  Arguments a;
  // PARAGON_LISTEN, as a service's settings file gives it; --listen goes before it.
  if (const char* env = environmentValue("PARAGON_LISTEN");
      env && *env && !takeListenAddress(env, "PARAGON_LISTEN", a))
    return a;
  if (const char* env = environmentValue("PARAGON_XMLRPC");
      env && *env && !takeListenAddress(env, "PARAGON_XMLRPC", a, true))
    return a;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string value;
    if (arg == "--listen" && i + 1 < argc) {
      value = argv[++i];
    } else if (arg.rfind("--listen=", 0) == 0) {
      value = arg.substr(9);
    } else if (arg == "--listen") {
      say("--listen needs [ADDRESS:]PORT (try --help)");
      a.endStatus = 2;
      return a;
    } else if (arg == "--vfo") {
      a.vfoMode = true;
      continue;
    } else if (arg == "--xmlrpc" || arg.rfind("--xmlrpc=", 0) == 0) {
      // Alone (or before another option) it asks for flrig's usual address.
      std::string text = arg.size() > 8 ? arg.substr(9) : "";
      if (arg == "--xmlrpc" && i + 1 < argc && argv[i + 1][0] != '-') text = argv[++i];
      if (text.empty()) {
        a.xmlrpc = ListenAddress{"127.0.0.1", kXmlRpcPort};
      } else if (!takeListenAddress(text, "--xmlrpc", a, true)) {
        return a;
      }
      continue;
    } else {
      rest.push_back(argv[i]);
      continue;
    }
    if (!takeListenAddress(value, "--listen", a)) return a;
  }
  if (rest.size() > 1) {
    const std::string first = rest[1];
    if (rest.size() > 2 || (first != "--help" && first != "-h" && first != "--version")) {
      say("unknown argument '" + first +
          "'; it takes --listen [ADDRESS:]PORT, --vfo and --xmlrpc [[ADDRESS:]PORT] (try --help)");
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
  return a;
}

// Serves until a stop signal. The radio may stop answering and come back (switched off, the
// adapter pulled): the reads say so meanwhile, and the port is tried again every period.
int serve(RadioSession& s, RigService& rig, double pollSeconds) {
  const double retrySeconds = pollSeconds > 0 ? pollSeconds : kDefaultPollSeconds;
  const IdleWait wait = [](double seconds, const Wakeup* wake) {
    wake->wait(seconds, &stopWakeup());
    checkForStop();
    return false;
  };
  // What the line has to tell the operator (a trace that stopped) goes to the log.
  const StatusRefresh refresh = [&s] {
    if (const std::string notice = readRadioStatus(s); !notice.empty()) say(notice);
  };
  std::string problem;
  for (;;) {
    try {
      if (!radioLinkOpen(s.link)) openRadio(s);
      refresh();
      if (!problem.empty()) say("the radio answers again");
      problem.clear();
      serveWhileIdle(s, {&rig, pollSeconds, refresh, nullptr}, wait);
    } catch (const Fault& f) {
      rig.publish(nullptr);
      rig.setReady(false);  // the sets that came meanwhile are answered busy, not left waiting
      if (f.code() != errc::kDeviceTimeout) closeRadioLink(s.link);
      if (f.what() != problem) say(std::string(f.what()) + "; trying again while serving");
      problem = f.what();
      rig.wakeup().clear();
      rig.wakeup().wait(retrySeconds, &stopWakeup());
      checkForStop();
    }
  }
}

int run(const Arguments& args) {
  installTerminalGuard();
  const double pollSeconds = pollSecondsFromEnvironment();
  SystemClock clock;
  const std::string port = radioPortPath();
  // The status is decoded in full, as the console decodes it.
  RadioSession s(clock, ".", radioOpener(port, traceFromEnvironment()), port, nullptr);
  s.settings = readUserSettings(s.dir);
  // The port is taken before the network is offered: a radio another program holds stops the
  // start with the reason.
  openRadio(s);
  RadioServers servers({args.listen, args.xmlrpc, args.vfoMode}, say);
  RigService& rig = *servers.rig();
  s.statusSeen = [&rig](const DecodedStatus* status) { rig.publish(status); };
  // The first status before the word that it serves, so that the first reads are answered
  // from the radio; a radio silent at the start is said by the serving loop.
  try {
    (void)readRadioStatus(s);
  } catch (const Fault&) {
  }
  // From the word on, a set waits for the serving loop rather than finding it not yet there.
  rig.setReady(true);
  say("serving the radio on " + port + " at " + servers.where());
  return serve(s, rig, pollSeconds);
}

}  // namespace
}  // namespace paragon

int main(int argc, char** argv) {
  using namespace paragon;
  useEnvironmentLocale();
  const Arguments args = readArguments(argc, argv);
  if (args.endStatus) return *args.endStatus;
  try {
    return run(args);
  } catch (const ProgramEnd& e) {
    if (e.signal == SIGTERM || e.signal == SIGINT) {
      say("stopped");
      return 0;
    }
    if (!e.reason.empty()) say(e.reason);
    return e.status;
  } catch (const Fault& f) {
    say(f.what());
    return 1;
  } catch (const std::exception& e) {
    say(e.what());
    return 1;
  }
}
