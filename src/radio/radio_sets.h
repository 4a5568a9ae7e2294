#pragma once
// A client's set carried out on the radio, by the program's own thread.
#include "radio/radio_commands.h"
#include "radio/radio_session.h"

namespace paragon {

// Types the set's keys, reads the status back with `refresh` (which also redraws the
// program's view of it) and returns the RPRT number: kSetDone when the radio shows what was asked,
// kSetNotShown when it does not, kSetInvalid for a split whose transmit VFO is the one in use.
int carryOutSet(RadioSession& s, const RadioSet& set, const StatusRefresh& refresh);

}  // namespace paragon
