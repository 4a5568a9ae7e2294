#pragma once
// TORVEK, the console: the program-wide state its operations share.
#include "dialogs/session_screen.h"

namespace paragon {
class RigService;
class RadioServers;
}  // namespace paragon

namespace paragon::console {

// The console's flags; they mirror what the console last sent and are not read back.
struct ConsoleState {
  bool lockMarked = false;       // the LCK "*" at row 4, column 62
  bool memoryTune = false;       // the "*" at row 4, column 18 and the arrows at row 11
  bool quitRequested = false;    // the operator confirmed the exit
  bool dateShown = false;        // the panel has drawn the date once; the date dialog clears it
  BcdByte shownMonth, shownDay;  // the date the panel drew, which it keeps until then
  int storeSent = -1;            // the channel a store was just sent to, until a dump shows it
  bool radioSilent = false;      // a poll found the radio silent, and no dump has come since
};

// The radio session of every radio program and the screen beside it, plus the console's flags.
struct Console : SessionWithScreen {
  using SessionWithScreen::SessionWithScreen;
  ConsoleState flags;
  // While it waits at its prompt: the network servers whose sets it carries out (none without
  // PARAGON_RIGCTLD or PARAGON_XMLRPC), their contract, and the seconds between two status
  // requests (0: none).
  const RadioServers* servers = nullptr;
  RigService* rig = nullptr;
  double pollSeconds = 0;
  // The IARU region whose band plan's warning a row of the message area shows while the
  // console waits (PARAGON_BAND_WARNINGS=1, PARAGON_REGION); 0: none, as the console has always
  // been.
  int bandWarningRegion = 0;
};

}  // namespace paragon::console
