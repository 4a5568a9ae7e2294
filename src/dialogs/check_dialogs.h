#pragma once
// The check of the radio against the open memory file on a program's screen: verify shows the
// channels that differ a page at a time or prints them, update says what it sent; both close
// with their words on the notice rows.
#include <string_view>

#include "dialogs/session_screen.h"

namespace paragon {

void verifyRadioMemories(SessionWithScreen& s, const StatusView& view);
void updateRadioMemories(SessionWithScreen& s, const StatusView& view);

// The hint beside the memory-file menus, which name these keys nowhere else.
inline constexpr std::string_view kCheckKeysHint = "V)erify radio  U)pdate radio";

}  // namespace paragon
