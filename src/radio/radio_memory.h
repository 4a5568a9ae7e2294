#pragma once
// The memory the radio shows in its status, as a save writes it and the check compares it.
#include "memfile/memory.h"
#include "radio/status_dump.h"

namespace paragon {

// The memory of the channel the status shows, after `selected` was selected: not in use when
// the radio shows no channel. The frequency is kept to the 100 Hz a record holds; a mode or
// filter the radio shows as none of the table's keeps the panel's text ("TUNE", "2.5"), and the
// tag is the radio's seven bytes. A channel byte that is no channel number is taken as the
// channel selected.
Memory memoryShown(const DecodedStatus& s, int selected);

}  // namespace paragon
