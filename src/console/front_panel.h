#pragma once
// The radio's front panel on the upper 16 rows: the frame and key chart drawn once, and the
// changing fields redrawn from the decoded status after every command.
#include <array>
#include <string>

#include "console/console.h"
#include "console/console_layout.h"

namespace paragon::console {

// The 16 frame lines, 80 code-page-437 characters each.
const std::array<std::string, kPanelRows>& panelFrame();

void drawStaticPanel(Console& c);
// The VFO name and its frequency: drawn as part of decoding the status.
void drawVfo(Console& c);
void drawPanelFields(Console& c);
// Requests a status dump and decodes it; the console draws the VFO as it decodes.
void readStatus(Console& c);
// The date as the panel shows it: the one it drew, which it keeps until the date dialog.
std::string panelDateText(const Console& c);
// Requests a status dump, decodes it and redraws the changing fields.
void refreshPanel(Console& c);

}  // namespace paragon::console
