#pragma once
// VELTRAN, the memory-file utility: the program-wide state its menu and dialogs share.
#include "dialogs/session_screen.h"

namespace paragon::utility {

// The radio session of every radio program and the screen beside it, plus the utility's flags.
struct Utility : SessionWithScreen {
  using SessionWithScreen::SessionWithScreen;
  // Set once the port is open and the radio has answered; never cleared.
  bool radioConnected = false;
  bool quitRequested = false;
};

// Reads the settings (or runs the entry screen), draws the menu screen and runs the menu
// until Q; returns the exit status. Throws ProgramEnd when the operator leaves the entry
// screen, Fault when the settings cannot be read.
int runUtility(Utility& u);

}  // namespace paragon::utility
