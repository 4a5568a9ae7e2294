#pragma once
// Whether the operator's terminal can show the console at all.
#include <string>

namespace paragon {

// Why the terminal named by TERM cannot hold a full-screen program (unknown to terminfo, or
// unable to place the cursor, as TERM=dumb), or empty when it can.
std::string terminalUnfitReason();

}  // namespace paragon
