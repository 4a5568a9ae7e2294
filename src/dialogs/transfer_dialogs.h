#pragma once
// The dialogs of the memory transfers on a program's screen: the questions before a save, a
// load or an erase, the prompt line and progress row while it runs, and its closing words.
#include "dialogs/session_screen.h"

namespace paragon {

// Asks for a new file's name, then reads every channel of the radio into it; it becomes the
// open memory file.
void saveRadioMemories(SessionWithScreen& s, const StatusView& view);
// Types every record of the open memory file into the radio, in file order.
void loadRadioMemories(SessionWithScreen& s, const StatusView& view);
// Clears every memory channel of the radio after two questions. The utility talks to the radio
// only once the operator has connected; the console always.
void eraseAllMemories(SessionWithScreen& s, const StatusView& view, bool radioConnected);

}  // namespace paragon
