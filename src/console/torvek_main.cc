// TORVEK: the terminal becomes the PARAGON's front panel, and keys become radio commands.
#include <cstdio>
#include <memory>
#include <string>

#include "console/main_loop.h"
#include "console/torvek_form.h"
#include "foundations/command_line.h"
#include "network/radio_servers.h"
#include "network/server_settings.h"
#include "platform/environment.h"
#include "platform/program_end.h"
#include "radio/band_plan.h"
#include "radio/radio_snapshot.h"
#include "screen/program_main.h"

int main(int argc, char** argv) {
  using namespace paragon;
  const std::string help =
      std::string(
          "Usage: torvek [--setup] [--no-snapshot]\n"
          "The PARAGON console: the terminal becomes the radio's front panel, and keys become\n"
          "radio commands.\n"
          "  --setup  the settings' entry screen first, with the values in use as its "
          "defaults\n"
          "  --no-snapshot  no snapshot of the radio's channels before a load, an update or\n"
          "           an erase\n\n") +
      std::string(kProgramEnvironmentHelp) +
      "  PARAGON_RIGCTLD  [ADDRESS:]PORT: serve the radio to logging and digital-mode\n"
      "                   programs over the rigctld protocol (loopback unless an address\n"
      "                   is named); not set: no network at all\n"
      "  PARAGON_XMLRPC   [ADDRESS:]PORT: serve the radio over flrig's XML-RPC (fldigi,\n"
      "                   logging gateways; flrig's port is 12345)\n"
      "  PARAGON_VFO_MODE 1: every rigctld client in VFO mode from its start\n"
      "  PARAGON_POLL     seconds between status requests while nobody types, so that the\n"
      "                   panel follows the radio (default 2; 0: only after commands)\n"
      "  PARAGON_BAND_WARNINGS  1: row 22 warns while the console waits when the radio is\n"
      "                   outside an amateur band or in a segment its mode does not belong\n"
      "                   to, by the IARU band plan of PARAGON_REGION (1, 2 or 3; default 1)\n";
  bool setup = false;
  bool noSnapshot = false;
  if (const auto status = handleCommandLine(argc, argv, "torvek", help,
                                            {{"--setup", &setup}, {"--no-snapshot", &noSnapshot}}))
    return *status;
  // Both are settled before the screen is taken: a wrong setting or a port another program
  // holds stops the start with its reason.
  double pollSeconds = 0;
  int snapshotDays = 0;
  int bandWarningRegion = 0;
  std::unique_ptr<RadioServers> servers;
  try {
    pollSeconds = pollSecondsFromEnvironment();
    snapshotDays = snapshotDaysFromEnvironment(noSnapshot);
    std::string why;
    const auto vfoMode = vfoModeFromEnvironment(why);
    if (!vfoMode) throw ProgramEnd{1, "PARAGON_VFO_MODE: " + why};
    if (const char* on = environmentValue("PARAGON_BAND_WARNINGS"); on && std::string(on) == "1") {
      const auto region = regionFromText(environmentValue("PARAGON_REGION"), why);
      if (!region) throw ProgramEnd{1, "PARAGON_REGION: " + why};
      bandWarningRegion = *region;
    }
    servers = std::make_unique<RadioServers>(
        ServerAddresses{listenAddressFromEnvironment("PARAGON_RIGCTLD"),
                        listenAddressFromEnvironment("PARAGON_XMLRPC"), *vfoMode},
        nullptr);
  } catch (const ProgramEnd& e) {
    std::fprintf(stderr, "TORVEK: %s\n", e.reason.c_str());
    return e.status;
  }
  return runOnTerminal("TORVEK", torvekForm(), [&](RealPlatform& p, Ui& ui) {
    console::Console c{ui, ".", p.openSerial, p.serialPath, p.openPrinter};
    RigService* rig = servers->rig();
    c.rig = rig;
    if (rig) c.servers = servers.get();
    c.setupRequested = setup;
    c.pollSeconds = pollSeconds;
    c.bandWarningRegion = bandWarningRegion;
    c.snapshotDays = snapshotDays;
    if (rig) c.statusSeen = [rig](const DecodedStatus* s) { rig->publish(s); };
    return console::runConsole(c);
  });
}
