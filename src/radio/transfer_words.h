#pragma once
// The closing words of the transfers and the check of the radio, rendered from their reports:
// the one place where what a save, a load, an erase, a verify or an update did becomes text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/program_end.h"
#include "radio/memory_check.h"
#include "radio/memory_transfers.h"

namespace paragon {

// What the notice rows hold: four rows of 80 columns, broken between words.
inline constexpr std::size_t kNoticeLength = 300;
// Whether a text fits the notice rows whole, broken between words as they break it.
bool fitsNoticeRows(std::string_view text);
// The items joined by "; ", as many as fit in `length`, and how many more there are.
std::string listWithin(const std::vector<std::string>& items, std::size_t length,
                       const std::string& separator = "; ", const std::string& whereTheRest = "");
// Channels as the summaries name them: "04", "04 and 09", "04, 09 and 17".
std::string channelList(const std::vector<std::string>& channels);
// The same with its verb, and with the word "channel" before them when `named`: "channel 04
// is", "channels 04 and 09 are", "04, 09 and 17 are".
std::string channelsAre(const std::vector<std::string>& channels, bool named);

// `name` is the memory file's name as the operator typed it, without its trailing blanks.
std::string saveWords(const SaveReport& r, const std::string& name);
// `fastDelay` for the time the verify the load offers would take; `offer`: how the program that
// shows the words starts that verify.
std::string loadWords(const LoadReport& r, const std::string& name, double fastDelay,
                      const std::string& offer = "V verifies them against the radio");
std::string eraseWords(const EraseReport& r);
// The erase of the channels a snapshot lists as free before (`channels`), after its restore:
// "channels 12 and 40 were empty before: erased again".
// The offer of it: "channels 12, 40 were empty before: erase them Y/N?".
std::string freeAgainQuestion(const std::vector<int>& channels);
std::string freeAgainWords(const EraseReport& r, const std::vector<int>& channels);
std::string verifyWords(const VerifyReport& c, const std::string& name);
// What a check that read the channels the file leaves empty found there, to follow its words:
// "; and 1 channel in the radio that the file leaves empty: 40", with `update` ": nothing sent
// for it (an update never erases)"; the channels no dump showed, a stop; empty for nothing.
std::string radioOnlyWords(const VerifyReport& c, bool update);
std::string updateWords(const UpdateReport& u, const std::string& name);

// What a stop signal cut short (`what`: "load", "update", "erase"), for stderr once the
// terminal is restored: "stopped during the erase: channels 00 to 17 were erased; their memories
// are in B041348A.PMF".
std::string stoppedDuringWords(const std::string& what, const std::vector<int>& changed,
                               const std::string& snapshot);
// Runs a transfer (`body`) that fills `changed` and `snapshot` as it goes; a stop signal that
// ends the program meanwhile carries those words for stderr.
template <typename Body>
void sayingWhatChanged(const std::string& what, const std::vector<int>& changed,
                       const std::string& snapshot, Body body) {
  try {
    body();
  } catch (ProgramEnd& e) {
    if (e.reason.empty()) e.reason = stoppedDuringWords(what, changed, snapshot);
    throw;
  }
}

// Each differing channel of a check as one line: "channel 05: frequency 07.0400 in the file,
// 07.0410 in the radio".
std::vector<std::string> differenceLines(const VerifyReport& r);

}  // namespace paragon
