#pragma once
// Moving memory channels between the radio and a PMF file: reading every channel into a new
// file, typing every record of a file into the radio, and erasing all 62 channels. Each runs
// below any screen, tells its observer what happens and returns what it did as a report.
#include <string>
#include <vector>

#include "memfile/memory.h"
#include "radio/radio_session.h"
#include "radio/transfer_observer.h"
#include "radio/transfer_steps.h"

namespace paragon {

struct SaveOptions {
  // The pause after a channel's status comes before its record is written, not after it.
  bool pauseBeforeRecord = false;
};
struct SaveReport {
  int lastChannel = -1;        // the last channel read; -1 when stopped before the first
  int inUse = 0;               // the records written
  std::vector<int> notRead{};  // channels no dump showed (keys lost): no record is written
  bool keptBackup = false;     // the file replaced is kept as NAME.BAK
  std::string abandoned{};     // a save stopped: what became of the new file and the old one
  bool complete() const;
};
// Steps the radio through channels 00 to 61 and writes a record for every one that holds a
// memory into the new file the store has begun (`beginNewFile`), which takes its name when the
// last channel is read. A stop between two channels, or a failure (the line, the disk), leaves
// the file it would replace as it was.
SaveReport saveMemories(RadioSession& s, TransferObserver& o, const SaveOptions& options = {});

struct LoadReport {
  int total = 0;        // the records of the file
  int loaded = 0;       // records whose store the dump showed taken
  int secondTries = 0;  // of them, those taken only when typed the second time: keys were lost
  std::vector<int> notTaken{};          // channels that took the store neither time
  std::vector<int> putBack{};           // of them, those whose old memory was stored back
  std::vector<ChannelHolds> changed{};  // took neither the store nor their old memory back
  std::vector<int> notRead{};  // channels whose memory no dump showed for the snapshot: not loaded
  std::vector<int> tagsNotTaken{};  // of the loaded, channels the dump showed without their tag
  PanelRepairs repairs{};           // what lost tag keys changed on the panel, put back
  std::vector<RecordRefused> refused{};  // damaged records, which are not typed at all
  int stoppedAfter = 0;            // the last record when the operator stopped; 0: not stopped
  bool stoppedInSnapshot = false;  // stopped while the channels were read: nothing was typed
  std::string snapshot{};          // the file that holds the channels as they were; empty: none
  // Channels the file holds twice: the load is refused before any key.
  std::vector<ChannelTwice> channelsTwice{};
  std::vector<int> typed{};  // the channels whose keys were typed, in file order
};
// Types every record of the open memory file into the radio, in file order; a file that holds
// one channel twice is refused before any key. With snapshots on, the channels the records
// will change are read first and kept in a snapshot.
LoadReport loadMemories(RadioSession& s, TransferObserver& o);

struct EraseOptions {
  bool statusAfter = false;  // a status is read once more after the last channel
};
struct EraseReport {
  int erased = 0;              // channels reached, from 00: 62 when the erase was not stopped
  int inUse = 0;               // the channels the dumps showed holding a memory
  bool stoppedInRead = false;  // stopped while the channels were read: nothing was erased
  // Channels no dump showed before the erase (keys lost on the line): not erased.
  std::vector<int> notRead{};
  // Channels sent the erase that still show their memory: locked in the radio, or the erase's
  // "X" lost on the line, which makes its "D" lock them. Their memories are as they were.
  std::vector<int> stillHeld{};
  // Channels in use that no dump showed again for their erase (keys lost): not erased.
  std::vector<int> notShown{};
  int secondTries = 0;                // channels erased only the second time: keys were lost
  std::string snapshot{};             // the file that holds the channels as they were; empty: none
  std::vector<int> erasedChannels{};  // the channels the dumps showed erased
  bool stopped() const;
};
// Clears every memory channel of the radio that holds a memory. Every channel is read first
// (with snapshots on, those in use are kept in a snapshot written before any key erases); then
// each in use is shown (":" and its number) and erased ("X" and "D", then CLEAR), and the dump
// after it says whether it was. No key of it stores anything into a channel.
EraseReport eraseMemories(RadioSession& s, TransferObserver& o, const EraseOptions& options = {});
// Erases the channels named, as the erase does each: those a snapshot lists as free before the
// transfer that filled them, so that its restore puts the radio back as it was. A channel the
// dumps show free already is left as it is (in the report, `inUse` counts those that were not).
EraseReport eraseChannels(RadioSession& s, TransferObserver& o, const std::vector<int>& channels);

}  // namespace paragon
