#pragma once
// Moving memory channels between the radio and a PMF file: reading every channel into a new
// file, typing every record of a file into the radio, and erasing all 62 channels.
#include <functional>

#include "foundations/ui.h"
#include "memfile/memory_file.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"

namespace paragon {

// What a transfer works through: the program's screen, its memory file, its link to the radio
// and its decoded status, and how the program shows a fresh status (the console redraws its
// panel fields, the utility its one-line VFO view).
struct TransferContext {
  Ui& ui;
  MemoryStore& store;
  RadioLink& link;
  StatusDump& dump;
  DecodedStatus& status;
  bool verify;
  std::function<void()> showStatus;
  // The utility talks to the radio only once the operator has connected; the console always.
  bool radioConnected = true;
};

// Steps the radio through channels 00 to 61 and writes a record for every one that holds a
// memory into a new file, which becomes the open memory file.
void saveRadioMemories(TransferContext& t);
// Types every record of the open memory file into the radio, in file order.
void loadRadioMemories(TransferContext& t);
// Clears every memory channel of the radio after two questions.
void eraseAllMemories(TransferContext& t);

// The characters that select the mode of a record's mode field ("RTTY" and anything unknown
// is CW then the second function of it), and its filter key.
std::string_view modeKeys(const std::string& mode);
char filterKey(const std::string& xtal);
// Every command character that stores one record, in the order they are sent.
std::string recordKeys(const MemoryRecord& r);

}  // namespace paragon
