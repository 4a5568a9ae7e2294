#pragma once
// The radio's channels as they were before a load, an update or an erase changed them, kept as
// a memory file in the programs' folder, so that a load of it puts them back. Its name fits the
// programs' eight characters: "B" (before), the day of the month, the hour and minute, and the
// first letter free for that minute: "B220915A.PMF". The snapshots are listed in
// PARAGON.SNP with the time each was written, its size and a hash of its bytes, and the channels
// the transfer changed that held nothing (a PMF cannot say "empty"); those older than the days
// kept are removed when the next is made, each only when its bytes are still the ones written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "memfile/memory.h"
#include "memfile/memory_file.h"
#include "platform/interfaces.h"

namespace paragon {

// The days a snapshot is kept; 0: no snapshot is made at all.
inline constexpr int kSnapshotDaysKept = 30;

class RadioSnapshot {
 public:
  // Claims the file's name in `dir` at once (a name taken in each of the 26 letters of that
  // minute, or a folder that cannot be written, raises its fault before any key).
  RadioSnapshot(const std::filesystem::path& dir, Clock& clock, int daysKept);
  RadioSnapshot(const RadioSnapshot&) = delete;
  RadioSnapshot& operator=(const RadioSnapshot&) = delete;
  // A snapshot not finished keeps what it was given under its name.
  ~RadioSnapshot();

  // One channel as the radio showed it; on the disk before the keys that change it.
  void keep(const Memory& m);
  // A channel the dumps showed free, which the transfer will fill: listed with the snapshot,
  // so that its restore can offer to erase it again.
  void keepFree(int channel);
  int kept() const { return store_.file.recordCount; }
  // Removes the file and gives its name back: nothing was changed in the radio.
  void discard();
  // Gives the file its name and lists it with the transfer it was taken before (`before`: the
  // transfer's kind and the memory file it sent, "load:CLUB.PMF", or the kind alone, "erase");
  // a snapshot given no channel at all is removed. Returns the name ("B220915A.PMF"), or
  // nothing when none was kept.
  std::string finish(const std::string& before);

 private:
  MemoryStore store_;
  std::vector<int> free_;
  bool finished_ = false;
};

// The name of a snapshot made at `date` and `secondsSinceMidnight` with the letter `letter`.
std::string snapshotName(const Date& date, double secondsSinceMidnight, char letter);

// The days kept as a program runs: 0 with --no-snapshot (`off`), else PARAGON_SNAPSHOT_DAYS
// (0 to 3650; 0: none is made), else 30. A value that is no such number raises ProgramEnd
// with the reason.
int snapshotDaysFromEnvironment(bool off);

// A snapshot PARAGON.SNP lists, and when it was written (seconds since the epoch).
struct SnapshotListed {
  std::string name;
  long long written = 0;
  std::vector<int> free{};  // the channels that held nothing before the transfer filled them
  std::string beforeKind;   // the transfer it was taken before ("load"); empty: not written down
  std::string beforeFile;   // the memory file that transfer sent; empty for an erase
};

// What a snapshot is listed as taken before: the transfer's kind and its memory file's name.
std::string snapshotCause(const std::string& kind, const std::filesystem::path& file);
// The snapshots PARAGON.SNP lists whose files are still the ones written then, oldest first.
std::vector<SnapshotListed> listedSnapshots(const std::filesystem::path& dir);
// The snapshot listed under `name` (a memory file's name, in any capitals), if it is one.
std::optional<SnapshotListed> listedSnapshot(const std::filesystem::path& dir,
                                             const std::string& name);

// Removes the snapshots PARAGON.SNP lists as written more than `daysKept` days before `now`
// (seconds since the epoch), each only when its bytes are still the ones written then.
void removeOldSnapshots(const std::filesystem::path& dir, long long now, int daysKept);

}  // namespace paragon
