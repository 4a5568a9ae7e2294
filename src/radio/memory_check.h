#pragma once
// The radio checked against the open memory file: verify reads back the channels the file holds
// and says which differ and how; update sends only the records that differ, reads them back and
// sends a channel that still differs once more.
#include "radio/session_screen.h"

namespace paragon {

void verifyRadioMemories(SessionWithScreen& s, const StatusRefresh& view);
void updateRadioMemories(SessionWithScreen& s, const StatusRefresh& view);

// The hint beside the memory-file menus, which name these keys nowhere else.
inline constexpr std::string_view kCheckKeysHint = "V)erify radio  U)pdate radio";

// About how long a check of `records` channels takes: each is selected and its status read.
double verifySecondsLeft(int records, double fastDelay);

}  // namespace paragon
