#include "radio/memory_transfers.h"

#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/radio_values.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"
#include "radio/memory_keys.h"
#include "radio/radio_entries.h"
#include "radio/radio_memory.h"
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
  sendClear(s.link);  // whatever a program stopped outright left half-typed
  const StatusHeld held(s);
  readStatus(s, o);
  selectTagDisplay(s);
  o.transferBegun();

  // The keys each record takes, for the time the rest of the load needs; none for a damaged one.
  std::vector<int> keysOf;
  for (int n = 1; n <= report.total; ++n) {
    const MemoryRecord r = readRecord(store, n);
    keysOf.push_back(fromRecord(r).problem ? 0 : static_cast<int>(recordKeys(r).size()));
  }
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
  }
  // The last record's tag, and the radio as the load left it.
  if (report.loaded > 0) readStatus(s, o);
  return report;
}

bool EraseReport::stopped() const { return erased <= kLastChannel; }

EraseReport eraseMemories(RadioSession& s, TransferObserver& o, const EraseOptions& options) {
  sendClear(s.link);
  const StatusHeld held(s);
  EraseReport report;
  int n = 0;
  for (; n <= kLastChannel; ++n) {
    if (n > 0 && o.stopAsked(TransferUnit::Channel)) break;
    o.channelBegun(n, eraseSecondsLeft(kLastChannel + 1 - n, s.settings.fastDelay));
    const std::string channel = twoDigits(n);
    const StopDeferred typing;
    for (char key : {':', channel[0], channel[1], 'X', 'D'}) sendKey(s.link, key);
    readStatus(s, o);
    if (s.status.channel == n) report.kept.push_back(n);
  }
  report.erased = n;
  o.lastStepDone();
  if (options.statusAfter) readStatus(s, o);
  return report;
}

}  // namespace paragon
