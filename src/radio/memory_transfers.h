#pragma once
// Moving memory channels between the radio and a PMF file: reading every channel into a new
// file, typing every record of a file into the radio, and erasing all 62 channels.
#include <string>
#include <string_view>

#include "radio/session_screen.h"

namespace paragon {

// Steps the radio through channels 00 to 61 and writes a record for every one that holds a
// memory into a new file, which becomes the open memory file.
void saveRadioMemories(SessionWithScreen& s, const StatusRefresh& view);
// Types every record of the open memory file into the radio, in file order.
void loadRadioMemories(SessionWithScreen& s, const StatusRefresh& view);
// Clears every memory channel of the radio after two questions. The utility talks to the radio
// only once the operator has connected; the console always.
void eraseAllMemories(SessionWithScreen& s, const StatusRefresh& view, bool radioConnected);

// The characters that select the mode of a record's mode field ("RTTY" and anything unknown
// is CW then the second function of it), and its filter key.
std::string_view modeKeys(const std::string& mode);
char filterKey(const std::string& xtal);
// Every command character that stores one record, in the order they are sent: the store keys
// (frequency, mode, filter, "<" and the channel), then the tag keys ("@" and the seven tag
// characters), which a load sends only once the dump shows the channel.
std::string storeKeys(const MemoryRecord& r);
std::string tagKeys(const MemoryRecord& r);
std::string recordKeys(const MemoryRecord& r);

}  // namespace paragon
