#pragma once
// The radio checked against the open memory file: verify reads back the channels the file holds
// and finds which differ and in what; update sends only the records that differ, reads them
// back and sends a channel that still differs once more. Both run below any screen and return
// what they found as a report.
#include <optional>
#include <vector>

#include "memfile/memory.h"
#include "radio/radio_session.h"
#include "radio/transfer_observer.h"
#include "radio/transfer_steps.h"

namespace paragon {

// A channel whose memory in the radio differs from its record.
struct ChannelDiffers {
  Memory file{};   // as the record holds it
  Memory radio{};  // as the radio showed it: not in use when it showed another channel
  std::vector<MemoryField> fields{};
};

struct VerifyReport {
  int total = 0;         // the records of the file
  int checked = 0;       // records compared with their channels
  int stoppedAfter = 0;  // the last record compared when the operator stopped; 0: not stopped
  std::vector<ChannelDiffers> differing{};
  std::vector<RecordRefused> refused{};  // damaged records, which are not typed or compared
  std::vector<int> notRead{};            // channels no dump showed (keys lost): not compared
  // With the channels the file leaves empty read too: those the radio holds a memory in (the
  // file's side empty), those no dump showed, and whether a stop cut that reading short.
  std::vector<ChannelDiffers> radioOnly{};
  std::vector<int> othersNotRead{};
  bool othersStopped = false;
};
VerifyReport verifyMemories(RadioSession& s, TransferObserver& o);
// The same, and then the channels the file leaves empty are read for a memory the radio holds
// there (`radioOnly`), which nothing sends: a file's empty channel is no erase.
VerifyReport verifyNamingRadioOnly(RadioSession& s, TransferObserver& o);
// How the memory differs from what the dump showed of its channel (`state`, the session's
// status): nothing when no dump showed it.
std::optional<ChannelDiffers> differingFrom(RadioSession& s, const Memory& m, ChannelState state);

struct UpdateReport {
  VerifyReport check{};    // what differed before anything was sent
  int sent = 0;            // of the channels that differed, how many were sent
  int verified = 0;        // sent and then read back as the file holds them
  bool stopped = false;    // by the operator, in the check or among the sends
  bool declined = false;   // the operator did not agree to send what differed
  std::string snapshot{};  // the file that holds the channels sent as they were; empty: none
  int secondTries = 0;     // records whose store was taken only when typed again: keys were lost
  std::vector<int> notTaken{};          // channels that took the store neither time
  std::vector<int> putBack{};           // of them, those whose old memory was stored back
  std::vector<ChannelHolds> changed{};  // hold neither the file's memory nor their old one
  PanelRepairs repairs{};               // what lost tag keys changed on the panel, put back
  std::vector<ChannelDiffers> still{};  // sent, and still different when read back
  std::vector<int> resent{};            // channels sent twice: a key lost on the way
  // Channels the file holds twice: the update is refused before any key.
  std::vector<ChannelTwice> channelsTwice{};
  std::vector<int> typed{};  // the channels whose keys were typed
};
UpdateReport updateMemories(RadioSession& s, TransferObserver& o);
// The same, its check reading the channels the file leaves empty as verifyNamingRadioOnly does;
// nothing is sent for them.
UpdateReport updateNamingRadioOnly(RadioSession& s, TransferObserver& o);

}  // namespace paragon
