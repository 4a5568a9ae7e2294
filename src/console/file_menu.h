#pragma once
// The console's memory-file menu (Ctrl-F).
#include "console/console.h"

namespace paragon::console {

void fileMenu(Console& c);
// The refusal of a file function while no file is open.
void showNoFile(Console& c);

}  // namespace paragon::console
