#pragma once
// Moving memory channels between the radio and a PMF file: reading every channel into a new
// file, typing every record of a file into the radio, and erasing all 62 channels. Each runs
// below any screen, tells its observer what happens and returns what it did as a report.
#include <string>
#include <vector>

#include "memfile/memory.h"
#include "radio/radio_session.h"
#include "radio/transfer_observer.h"

namespace paragon {

struct SaveOptions {
  // The pause after a channel's status comes before its record is written, not after it.
  bool pauseBeforeRecord = false;
};
struct SaveReport {
  int lastChannel = -1;     // the last channel read; -1 when stopped before the first
  int inUse = 0;            // the records written
  bool keptBackup = false;  // the file replaced is kept as NAME.BAK
  std::string abandoned{};  // a save stopped: what became of the new file and the old one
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
  std::vector<int> notTaken{};      // channels that took the store neither time
  std::vector<int> tagsNotTaken{};  // of the loaded, channels the dump showed without their tag
  std::vector<RecordRefused> refused{};  // damaged records, which are not typed at all
  int stoppedAfter = 0;            // the last record when the operator stopped; 0: not stopped
  bool stoppedInSnapshot = false;  // stopped while the channels were read: nothing was typed
  std::string snapshot{};          // the file that holds the channels as they were; empty: none
  // Channels the file holds twice: the load is refused before any key.
  std::vector<ChannelTwice> channelsTwice{};
};
// Types every record of the open memory file into the radio, in file order; a file that holds
// one channel twice is refused before any key. With snapshots on, the channels the records
// will change are read first and kept in a snapshot.
LoadReport loadMemories(RadioSession& s, TransferObserver& o);

struct EraseOptions {
  bool statusAfter = false;  // a status is read once more after the last channel
};
struct EraseReport {
  int erased = 0;  // channels reached, from 00
  int inUse = 0;   // of them, those whose dump showed a memory
  // Channels that did not take a store, so that no "D" was sent to them: locked in the radio
  // (or a key of the store lost on the line). They hold their memories as they were.
  std::vector<int> kept{};
  // Channels sent the erase that still show their memory, and that could not be shown free
  // first (the VFO holds what they hold): locked in the radio, or the erase's "X" lost on the
  // line, which makes its "D" lock them.
  std::vector<int> stillHeld{};
  // Channels that took a store yet not the erase, in three tries (keys lost on the line): they
  // hold the VFO's setting now, and were recalled (which unlocks) after the last.
  std::vector<int> notErased{};
  int secondTries = 0;     // channels erased only the second time: keys were lost
  std::string snapshot{};  // the file that holds the channels as they were; empty: none
  bool stopped() const;
};
// Clears every memory channel of the radio that holds a memory. A channel is first shown
// (":" and its number), and one that holds a memory is stored into from the VFO ("<" and its
// number): a store the dump shows taken proves the channel free, and then ":", the channel,
// "X" and "D" clear it, with CLEAR after them; a lone "D" (its "X" lost) would lock it, so a
// free channel that is still shown afterwards is recalled (which unlocks it, and puts in the
// VFO what the VFO holds) and erased once more. A channel that does not take the store is kept
// and sent no "D" at all. With snapshots on, each memory is kept in a snapshot before the keys
// that erase it.
EraseReport eraseMemories(RadioSession& s, TransferObserver& o, const EraseOptions& options = {});

}  // namespace paragon
