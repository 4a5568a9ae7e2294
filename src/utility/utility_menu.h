#pragma once
// The utility's menu: its keys, the explicit connection to the radio, and its one error
// handler, which shows one line and goes back to the menu.
#include "dialogs/transfer_dialogs.h"
#include "utility/utility.h"

namespace paragon::utility {

// One menu key, upper-cased: its function, or the refusal while what it needs (a connection to
// the radio, an open memory file) is missing.
void dispatchMenuKey(Utility& u, char key);
// The C key: opens the port and reads the radio's first status.
void connectRadio(Utility& u);
void showNothingLoaded(Utility& u);
void showNotConnected(Utility& u);
// Shows "ERROR: Press spacebar . . ." after the alert, and what failed beside it; files and
// connection stay as they are.
void handleError(Utility& u, const std::string& what);
// Runs the menu until Q, going back to it after every error.
void runMenu(Utility& u);
// How the utility reads and shows a status during a transfer: its one-line VFO view.
StatusView vfoLineView(Utility& u);

}  // namespace paragon::utility
