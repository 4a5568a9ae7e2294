#include "radio/memory_transfers.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/radio_values.h"
#include "platform/fault.h"
#include "platform/program_end.h"
#include "platform/terminal_guard.h"
#include "radio/memory_keys.h"
#include "radio/radio_entries.h"
#include "radio/radio_memory.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_steps.h"
#include "radio/transfer_time.h"

namespace paragon {
namespace {

// The records of the channels that hold a memory, into the new file; the last channel read, or
// -1 when the operator stopped the save before the first.
int readChannels(RadioSession& s, TransferObserver& o, const SaveOptions& options) {
  sendClear(s.link);  // a ":" a stopped program left would take channel 00's first digit
  const StatusHeld held(s);
  for (int n = 0; n <= kLastChannel; ++n) {
    if (n > 0 && o.stopAsked(TransferUnit::Channel)) return n - 1;
    o.channelBegun(n, saveSecondsLeft(kLastChannel + 1 - n, n, s.store.file.recordCount,
                                      s.settings.fastDelay));
    selectChannel(s, n, o);
    const bool inUse = s.status.channel != kNoChannel;
    o.channelRead(n, inUse);
    if (!inUse) continue;
    if (options.pauseBeforeRecord) pauseAfterKey(s.link);
    s.store.entryFields = entryFieldsOf(toRecord(memoryShown(s.status, n)));
    appendRecord(s.store);
    if (!options.pauseBeforeRecord) pauseAfterKey(s.link);
  }
  return kLastChannel;
}

// The records' channels as the radio holds them, each once, into a new snapshot, before the load
// changes them; false when the operator stopped it (nothing is kept then).
bool readSnapshot(RadioSession& s, TransferObserver& o, const std::vector<int>& keysOf,
                  LoadReport& report) {
  std::vector<int> channels;
  for (int n = 1; n <= report.total; ++n) {
    const DecodedRecord d = fromRecord(readRecord(s.store, n));
    if (!d.problem) channels.push_back(d.memory.channel);
  }
  RadioSnapshot snapshot(s.store.dir, s.clock, s.snapshotDays);
  const auto count = static_cast<int>(channels.size());
  const double loadLeft = loadSecondsLeft(keysOf, s.settings.fastDelay);
  for (int i = 0; i < count; ++i) {
    if (i > 0 && o.stopAsked(TransferUnit::Channel)) {
      snapshot.discard();
      return false;
    }
    o.snapshotBegun(i + 1, count, verifySecondsLeft(count - i, s.settings.fastDelay) + loadLeft);
    const int channel = channels[static_cast<std::size_t>(i)];
    selectChannel(s, channel, o);
    // A dump that shows another channel (a key lost) is no reading of this one: once more.
    if (s.status.channel != channel && s.status.channel != kNoChannel) selectChannel(s, channel, o);
    if (s.status.channel == channel) snapshot.keep(memoryShown(s.status, channel));
  }
  report.snapshot = snapshot.finish();
  return true;
}

// Brings the radio's clock display back to the tag: TIME is one "B" away, DATE two.
void selectTagDisplay(RadioSession& s) {
  for (char key : displaySelection(s.status.display, ClockDisplay::Tag)) sendKey(s.link, key);
}

}  // namespace

bool SaveReport::complete() const { return lastChannel == kLastChannel; }

SaveReport saveMemories(RadioSession& s, TransferObserver& o, const SaveOptions& options) {
  // Whatever ends the save before its last channel (the line, the disk, a signal, the
  // terminal), the file it would replace is kept as it was.
  SaveReport report;
  try {
    report.lastChannel = readChannels(s, o, options);
    report.keptBackup = newFileKeepsBackup(s.store);
    if (report.complete()) finishNewFile(s.store);
  } catch (const Fault& e) {
    const std::string kept = abandonNewFile(s.store);
    throw Fault(e.code(), e.subject(), e.hint().empty() ? kept : e.hint() + "; " + kept);
  } catch (ProgramEnd& e) {
    // A stop signal: what became of the files is said once the terminal is restored.
    const std::string kept = abandonNewFile(s.store);
    if (e.reason.empty()) e.reason = "stopped during the save: " + kept;
    throw;
  } catch (...) {
    abandonNewFile(s.store);
    throw;
  }
  // Stopped by the operator between two channels: handled as a save that failed.
  if (!report.complete()) report.abandoned = abandonNewFile(s.store);
  report.inUse = s.store.file.recordCount;
  return report;
}

LoadReport loadMemories(RadioSession& s, TransferObserver& o) {
  MemoryStore& store = s.store;
  LoadReport report;
  report.total = store.file.recordCount;
  report.channelsTwice = channelsHeldTwice(store);
  if (!report.channelsTwice.empty()) return report;
  // The keys each record takes (with the CLEAR after its tag), for the time the rest of the
  // load needs; none for a damaged one.
  std::vector<int> keysOf;
  for (int n = 1; n <= report.total; ++n) {
    const MemoryRecord r = readRecord(store, n);
    keysOf.push_back(fromRecord(r).problem ? 0 : static_cast<int>(recordKeys(r).size()) + 1);
  }
  sendClear(s.link);  // whatever a program stopped outright left half-typed
  const StatusHeld held(s);
  if (s.snapshotDays > 0 && !readSnapshot(s, o, keysOf, report)) {
    report.stoppedInSnapshot = true;
    return report;
  }
  readStatus(s, o);
  selectTagDisplay(s);
  o.transferBegun();

  for (int n = 1; n <= report.total; ++n) {
    if (n > 1 && o.stopAsked(TransferUnit::Record)) {
      report.stoppedAfter = n - 1;
      break;
    }
    o.recordBegun(n, report.total,
                  loadSecondsLeft({keysOf.begin() + (n - 1), keysOf.end()}, s.settings.fastDelay));
    // A damaged record is not typed at all: its bytes would be keys to the radio.
    const DecodedRecord d = fromRecord(readRecord(store, n));
    if (d.problem) {
      report.refused.push_back({n, d.problem->reason});
      continue;
    }
    o.storeBegun(n, d.memory);
    const Store typed = typeMemory(s, d.memory, o);
    if (typed == Store::NotTaken) {
      report.notTaken.push_back(d.memory.channel);
      continue;
    }
    ++report.loaded;
    if (typed == Store::TakenSecondTime) ++report.secondTries;
    if (typed == Store::TagNotTaken) report.tagsNotTaken.push_back(d.memory.channel);
  }
  return report;
}

bool EraseReport::stopped() const { return erased <= kLastChannel; }

namespace {

// What a store puts into a channel, as the dump shows it: the frequency to the 100 Hz, the
// mode and the filter.
bool sameSetting(const DecodedStatus& a, const DecodedStatus& b) {
  return a.frequency / 10 == b.frequency / 10 && a.mode == b.mode && a.tuning == b.tuning &&
         a.filter == b.filter;
}

void sendKeys(RadioLink& link, std::initializer_list<char> keys) {
  for (char key : keys) sendKey(link, key);
}

// ":", the channel, "X" and "D", then CLEAR: a lost "D" would leave the second function
// waiting, and the next channel's ":" would then unlock every channel. Whether the dump shows
// the channel free.
bool eraseShownChannel(RadioSession& s, int n, TransferObserver& o) {
  const std::string ch = twoDigits(n);
  sendKeys(s.link, {':', ch[0], ch[1], 'X', 'D', kClearKey});
  readStatus(s, o);
  return s.status.channel != n;
}

enum class ChannelErase { Erased, ErasedSecondTime, Kept, StillHeld, NotErased, Undecided };

// Erases channel n, which the dump shows holding a memory. `vfo`: the VFO's setting, once a
// dump has shown it (a channel that holds nothing, or a store taken). Undecided: a store that
// proved nothing before the VFO's setting was known; none when `lastChance`.
ChannelErase eraseChannel(RadioSession& s, int n, std::optional<DecodedStatus>& vfo,
                          TransferObserver& o, bool lastChance) {
  const DecodedStatus held = s.status;
  const std::string ch = twoDigits(n);
  bool free = false;
  // A store that changes what the channel shows proves it free; one that the VFO's setting
  // would not change proves nothing, and is not sent. CLEAR first ends the recall without
  // ending the channel's showing, which a store the channel refuses leaves as it is.
  if (!vfo || !sameSetting(*vfo, held)) {
    sendKeys(s.link, {kClearKey, '<', ch[0], ch[1], kClearKey});
    readStatus(s, o);
    free = s.status.channel == n && !sameSetting(s.status, held);
    if (free) vfo = s.status;
    if (!free && vfo) return ChannelErase::Kept;  // locked, or a key of the store lost
    if (!free && !lastChance) return ChannelErase::Undecided;
  }
  if (eraseShownChannel(s, n, o)) return ChannelErase::Erased;
  if (!free) return ChannelErase::StillHeld;
  // Free before its erase, so a "D" whose "X" was lost has locked it: recalling it unlocks it
  // and sets the VFO to the setting the store copied from it. Erased again, twice at most; one
  // left is recalled twice more, so that no lone "D" leaves it locked.
  const auto unlock = [&] { sendKeys(s.link, {':', ch[0], ch[1], ';', kClearKey}); };
  for (int again = 0; again < 2; ++again) {
    unlock();
    if (eraseShownChannel(s, n, o)) return ChannelErase::ErasedSecondTime;
  }
  unlock();
  unlock();
  return ChannelErase::NotErased;
}

void noteErase(EraseReport& report, int n, ChannelErase result) {
  switch (result) {
    case ChannelErase::Erased:
    case ChannelErase::Undecided: break;
    case ChannelErase::ErasedSecondTime: ++report.secondTries; break;
    case ChannelErase::Kept: report.kept.push_back(n); break;
    case ChannelErase::StillHeld: report.stillHeld.push_back(n); break;
    case ChannelErase::NotErased: report.notErased.push_back(n); break;
  }
}

}  // namespace

EraseReport eraseMemories(RadioSession& s, TransferObserver& o, const EraseOptions& options) {
  sendClear(s.link);
  const StatusHeld held(s);
  EraseReport report;
  std::optional<RadioSnapshot> snapshot;
  if (s.snapshotDays > 0) snapshot.emplace(s.store.dir, s.clock, s.snapshotDays);
  std::optional<DecodedStatus> vfo;
  std::vector<int> undecided;  // channels taken again once the VFO's setting is known
  int n = 0;
  for (; n <= kLastChannel; ++n) {
    if (n > 0 && o.stopAsked(TransferUnit::Channel)) break;
    o.channelBegun(n,
                   eraseSecondsLeft(kLastChannel + 1 - n, n, report.inUse, s.settings.fastDelay));
    const StopDeferred erasing;
    selectChannel(s, n, o);
    if (s.status.channel == kNoChannel) vfo = s.status;  // no channel shown: the dump is the VFO's
    if (s.status.channel != n) continue;                 // no memory there
    ++report.inUse;
    if (snapshot) snapshot->keep(memoryShown(s.status, n));
    const ChannelErase result = eraseChannel(s, n, vfo, o, false);
    if (result == ChannelErase::Undecided) undecided.push_back(n);
    noteErase(report, n, result);
  }
  for (int channel : undecided) {
    const StopDeferred erasing;
    selectChannel(s, channel, o);
    if (s.status.channel == channel)
      noteErase(report, channel, eraseChannel(s, channel, vfo, o, true));
  }
  std::sort(report.kept.begin(), report.kept.end());
  std::sort(report.stillHeld.begin(), report.stillHeld.end());
  std::sort(report.notErased.begin(), report.notErased.end());
  report.erased = n;
  if (snapshot) report.snapshot = snapshot->finish();
  o.lastStepDone();
  if (options.statusAfter) readStatus(s, o);
  return report;
}

}  // namespace paragon
