#pragma once
// Moving memory channels between the radio and a PMF file: reading every channel into a new
// file, typing every record of a file into the radio, and erasing all 62 channels.
#include <string>
#include <string_view>
#include <vector>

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

// The pieces the transfers and the check of the radio share.
// Asks the radio for its status and shows it in the program's way (`view`, or the notice alone).
void readStatus(SessionWithScreen& s, const StatusRefresh& view);
// Selects a channel as a save reads it (":", N1, N2) and reads the status that shows it.
void selectChannel(SessionWithScreen& s, int channel, const StatusRefresh& view);
// Types a record as a load does: the store keys, the status, then the tag keys when the dump
// shows the record's channel (true), or CLEAR when it shows another: a channel the radio holds
// locked (false).
bool typeRecord(SessionWithScreen& s, const MemoryRecord& r, const StatusRefresh& view);
// What the notice rows hold: three rows of 80 columns, broken between words.
inline constexpr std::size_t kNoticeLength = 220;
// The items joined by "; ", as many as fit in `length`, and how many more there are.
std::string listWithin(const std::vector<std::string>& items, std::size_t length);
// Channels as the summaries name them: "04", "04 and 09", "04, 09 and 17".
std::string channelList(const std::vector<std::string>& channels);
// The same with its verb, and with the word "channel" before them when `named`: "channel 04
// is", "channels 04 and 09 are", "04, 09 and 17 are".
std::string channelsAre(const std::vector<std::string>& channels, bool named);

}  // namespace paragon
