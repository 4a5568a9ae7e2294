#pragma once
// The utility's one screen: the frame with the radio's state in it, the menu box and the rule.
#include <array>
#include <string>

#include "utility/utility.h"
#include "utility/utility_layout.h"

namespace paragon::utility {

// The five frame lines, 80 code-page-437 characters each.
const std::array<std::string, kFrameRows>& utilityFrame();

void showMenuScreen(Utility& u);
// Writes the decoded status into the frame: VFO, mode, filter, channel, tag, frequency, date
// and time.
void showVfoLine(Utility& u);

}  // namespace paragon::utility
