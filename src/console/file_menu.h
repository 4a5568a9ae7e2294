#pragma once
// The console's memory-file menu (Ctrl-F).
#include "console/console.h"
#include "dialogs/transfer_dialogs.h"

namespace paragon::console {

void fileMenu(Console& c);
// How the console reads and shows a status during a transfer: its panel refreshed.
StatusView panelView(Console& c);
// The refusal of a file function while no file is open.
void showNoFile(Console& c);

}  // namespace paragon::console
