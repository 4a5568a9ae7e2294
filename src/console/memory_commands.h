#pragma once
// The console commands that act on the radio's memory channels all together, and the split
// and offset keys whose sequence depends on what the radio shows.
#include "console/console.h"

namespace paragon::console {

void storeInNextChannel(Console& c);  // Alt-S: STON
void globalLock(Console& c);          // Alt-G: GL
void globalUnlock(Console& c);        // Ctrl-G: GLC
void splitKey(Console& c);            // F3: SPLT
void receiveOffsetKey(Console& c);    // F6: RXOF
void transmitOffsetKey(Console& c);   // F7: TXOF

}  // namespace paragon::console
