#pragma once
// What the two full-screen programs share around their own work: the terminal guard, the real
// devices, and every way out ending with the terminal restored and the reason on stderr.
#include <functional>
#include <string>
#include <string_view>

#include "platform/real_platform.h"
#include "screen/ui.h"

namespace paragon {

// What the programs read besides their keys, for their --help.
inline constexpr std::string_view kProgramEnvironmentHelp =
    "It reads:\n"
    "  PARAGON_PORT     the radio's serial device (default /dev/ttyS0), 1200 baud 8N1\n"
    "  PARAGON_PRINTER  where printed tables go: a file or device, or |command\n"
    "                   (default |lp when lp is installed); it gets UTF-8 text\n"
    "  PARAGON_PRINTER_CODES  cp437: the printer's own bytes and codes instead (the\n"
    "                   default for a printer that is a device, such as /dev/usb/lp0)\n"
    "  PARAGON_TRACE    a plain file to which every command sent and reply read is\n"
    "                   appended, with the time (for a radio that misbehaves)\n"
    "  NO_COLOR         draw without colours\n"
    "  TERM             the terminal's type; it must be able to place the cursor\n"
    "  PARAGON_SNAPSHOT_DAYS  the days the snapshots are kept (default 30; 0: none is\n"
    "                   made). Before a load, an update or an erase changes the radio, its\n"
    "                   channels are kept in a snapshot file (B220915A.PMF: day, hour,\n"
    "                   minute), which a load puts back\n"
    "  PARAGON.USR      the settings in the current folder (the first start asks for them)\n"
    "  *.PMF            the memory files in the current folder\n";

// Runs `body` on the real terminal in the program's form; returns the exit status that `body`
// returns. Every ProgramEnd, a fault that reaches this far and any other failure end here,
// after the screen has been handed back.
int runOnTerminal(std::string_view name, const ProgramForm& form,
                  const std::function<int(RealPlatform&, Ui&)>& body);

}  // namespace paragon
