#pragma once
// The console commands that act on the radio's memory channels one at a time or all
// together, and the split and offset keys whose sequence depends on what the radio shows.
#include "console/console.h"

namespace paragon::console {

void recallMemory(Console& c);        // Ctrl-R: RCL
void unlockMemory(Console& c);        // Ctrl-L: MLC
void lockMemory(Console& c);          // Alt-L: ML
void clearMemory(Console& c);         // Alt-M: MC
void storeInChannel(Console& c);      // Ctrl-S: STOC
void storeInNextChannel(Console& c);  // Alt-S: STON
void globalLock(Console& c);          // Alt-G: GL
void globalUnlock(Console& c);        // Ctrl-G: GLC
void splitKey(Console& c);            // F3: SPLT
void receiveOffsetKey(Console& c);    // F6: RXOF
void transmitOffsetKey(Console& c);   // F7: TXOF

}  // namespace paragon::console
