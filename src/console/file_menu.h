#pragma once
// The console's memory-file menu (Ctrl-F).
#include "console/console.h"
#include "radio/memory_transfers.h"

namespace paragon::console {

void fileMenu(Console& c);
// The console's side of a transfer: its screen, file, link and status, its panel as the view.
TransferContext transferContext(Console& c);
// The refusal of a file function while no file is open.
void showNoFile(Console& c);

}  // namespace paragon::console
