// paragon-rigd: the radio served over the rigctld protocol without a screen, for an operator
// whose logging or digital-mode program is all the panel needed.
#include <clocale>
#include <csignal>
#include <exception>

#include "network/server_settings.h"
#include "platform/environment.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/radio_opener.h"
#include "platform/serial_trace.h"
#include "platform/system_clock.h"
#include "platform/terminal_guard.h"
#include "platform/termios_serial.h"
#include "radio/radio_snapshot.h"
#include "rigd/rigd_settings.h"
#include "rigd/served_radio.h"
#include "settings/user_settings.h"
#include "web/account_commands.h"

namespace paragon::rigd {
namespace {

int run(const Arguments& args) {
  RadioSettings settings;
  settings.station = stationSettings(args);
  settings.audioDevice = args.audio;
  settings.cluster = clusterSettings(args, readUserSettings(".").callSign);
  settings.wavelog = wavelogSettings(args);
  settings.n1mm = n1mmSettings(args);
  settings.catCallback = args.catCallback;
  settings.siteOrigin = siteOrigin(args);
  installTerminalGuard();
  settings.pollSeconds = pollSecondsFromEnvironment();
  settings.snapshotDays = snapshotDaysFromEnvironment(false);
  settings.port = radioPortPath();
  settings.opener = radioOpener(settings.port, traceFromEnvironment());
  settings.servers = {args.listen, args.xmlrpc, args.vfoMode};
  SystemClock clock;
  ServedRadio radio(clock, std::move(settings), say);
  say(radio.servingText());
  radio.serve();
}

}  // namespace
}  // namespace paragon::rigd

int main(int argc, char** argv) {
  using namespace paragon;
  using rigd::say;
  useEnvironmentLocale();
  const rigd::Arguments args = rigd::readArguments(argc, argv);
  if (args.endStatus) return *args.endStatus;
  const web::Say tell = [](std::string_view line) { say(line); };
  if (!args.addUser.empty())
    return web::addUser(web::usersFilePath(), args.addUser, *web::roleNamed(args.role), tell);
  if (!args.removeUser.empty()) return web::removeUser(web::usersFilePath(), args.removeUser, tell);
  if (args.listUsers) return web::listUsers(web::usersFilePath(), tell);
  try {
    return rigd::run(args);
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
