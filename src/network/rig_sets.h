#pragma once
// A client's set carried out on the radio, by the program's own thread.
#include "network/rig_protocol.h"
#include "radio/radio_session.h"

namespace paragon {

// Types the set's keys, reads the status back with `refresh` (which also redraws the
// program's view of it) and returns the RPRT number: kOk when the radio shows what was asked,
// kRejected when it does not, kInvalid for a split whose transmit VFO is the one in use.
int carryOutSet(RadioSession& s, const rig::RadioSet& set, const StatusRefresh& refresh);

}  // namespace paragon
