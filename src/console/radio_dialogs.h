#pragma once
// The console dialogs that set the radio's date, time, alpha tag and frequency by playing the
// key presses an operator would make on its front panel.
#include "console/console.h"

namespace paragon::console {

void setRadioDate(Console& c);  // Ctrl-D
void setRadioTime(Console& c);  // Ctrl-U
void setAlphaTag(Console& c);   // Ctrl-E
void setFrequency(Console& c);  // Ins

}  // namespace paragon::console
