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
#include "radio/transfer_words.h"

namespace paragon {
namespace {

// Writes the record of a channel the dump showed in use, with the save's pause.
void writeChannel(RadioSession& s, const Memory& m, const SaveOptions& options) {
  if (options.pauseBeforeRecord) pauseAfterKey(s.link);
  s.store.entryFields = entryFieldsOf(toRecord(m));
  appendRecord(s.store);
  if (!options.pauseBeforeRecord) pauseAfterKey(s.link);
}

// The records of the channels that hold a memory, into the new file, each from a dump that
// showed that channel; the last channel read, or -1 when the operator stopped the save before
// the first. The channels no dump showed are named in `report.notRead`.
int readChannels(RadioSession& s, TransferObserver& o, const SaveOptions& options,
                 SaveReport& report) {
  sendClear(s.link);  // a ":" a stopped program left would take channel 00's first digit
  const StatusHeld held(s);
  ChannelSelector selector(s, o);
  // Channels that showed none while no channel in use was known: asked again, in their order,
  // once one is.
  std::vector<int> unproven;
  const auto readAgain = [&] {
    for (int n : unproven) {
      const ChannelState state = selector.show(n);
      o.channelRead(n, state == ChannelState::InUse);
      if (state == ChannelState::InUse) writeChannel(s, memoryShown(s.status, n), options);
      if (state == ChannelState::NotShown) report.notRead.push_back(n);
    }
    unproven.clear();
  };
  for (int n = 0; n <= kLastChannel; ++n) {
    if (n > 0 && o.stopAsked(TransferUnit::Channel)) return n - 1;
    o.channelBegun(n, saveSecondsLeft(kLastChannel + 1 - n, n, s.store.file.recordCount,
                                      s.settings.fastDelay));
    const ChannelState state = selector.show(n);
    if (state == ChannelState::Unproven) unproven.push_back(n);
    if (state == ChannelState::NotShown) report.notRead.push_back(n);
    const bool inUse = state == ChannelState::InUse;
    o.channelRead(n, inUse);
    if (!inUse) continue;
    const Memory m = memoryShown(s.status, n);
    if (!unproven.empty()) readAgain();  // before this channel's record: the records in order
    writeChannel(s, m, options);
  }
  // No channel in use, and no scratch pad: the dumps showed no channel anywhere, which is
  // taken as what it shows.
  return kLastChannel;
}

// What a transfer read of the channels it will change before its first key.
struct ChannelsRead {
  ChannelsBefore before;
  std::vector<int> notRead;  // no dump showed them: the transfer leaves them alone
  std::string snapshot;      // the snapshot's name; empty: none was made
};

// Reads the channels as a transfer that will change them found them, each from a dump that
// showed it; with snapshots on, into a new snapshot that is written whole and listed before any
// key changes a channel (with the free ones the transfer `fills`). False when the operator
// stopped it (nothing is kept then).
bool readChannelsBefore(RadioSession& s, TransferObserver& o, ChannelSelector& selector,
                        const std::vector<int>& channels, double transferSeconds, bool fills,
                        const std::string& cause, ChannelsRead& read) {
  std::optional<RadioSnapshot> snapshot;
  if (s.snapshotDays > 0) snapshot.emplace(s.store.dir, s.clock, s.snapshotDays);
  const auto note = [&](int channel, ChannelState state) {
    if (state == ChannelState::InUse) {
      const Memory m = memoryShown(s.status, channel);
      if (snapshot) snapshot->keep(m);
      read.before.note(channel, m);
    } else if (state == ChannelState::Free) {
      if (snapshot && fills) snapshot->keepFree(channel);
      read.before.note(channel, std::nullopt);
    } else {
      read.notRead.push_back(channel);
    }
  };
  // A stop signal while the channels are read ends a transfer that changed nothing: the
  // snapshot begun is not kept.
  try {
    const auto count = static_cast<int>(channels.size());
    const auto before = [&](int i, int) {
      if (i > 0 && o.stopAsked(TransferUnit::Channel)) return false;
      o.snapshotBegun(i + 1, count,
                      verifySecondsLeft(count - i, s.settings.fastDelay) + transferSeconds);
      return true;
    };
    if (!selector.showAll(channels, channels, before, note)) {
      if (snapshot) snapshot->discard();
      return false;
    }
  } catch (ProgramEnd&) {
    if (snapshot) snapshot->discard();
    throw;
  }
  std::sort(read.notRead.begin(), read.notRead.end());
  if (snapshot) read.snapshot = snapshot->finish(cause);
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
    report.lastChannel = readChannels(s, o, options, report);
    std::sort(report.notRead.begin(), report.notRead.end());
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

namespace {

// The file's records, each numbered by its place, and each decoded.
std::vector<DecodedRecord> readAndDecode(MemoryStore& store, std::vector<MemoryRecord>& records) {
  const auto count = static_cast<std::size_t>(std::max(store.file.recordCount, 0));
  std::vector<DecodedRecord> decoded;
  records.reserve(count);
  decoded.reserve(count);
  for (int n = 1; n <= store.file.recordCount; ++n) {
    MemoryRecord r = readRecord(store, n);
    r.recordNumber = static_cast<std::int16_t>(n);
    decoded.push_back(fromRecord(r));
    records.push_back(std::move(r));
  }
  return decoded;
}

void loadInto(RadioSession& s, TransferObserver& o, LoadReport& report) {
  MemoryStore& store = s.store;
  report.total = store.file.recordCount;
  // Each record read and decoded once, before anything is typed.
  std::vector<MemoryRecord> records;
  const std::vector<DecodedRecord> decoded = readAndDecode(store, records);
  report.channelsTwice = channelsHeldTwice(records);
  if (!report.channelsTwice.empty()) return;
  // The keys each record takes (with the CLEAR after its tag), for the time the rest of the
  // load needs; none for a damaged one.
  std::vector<int> keysOf;
  keysOf.reserve(decoded.size());
  for (const DecodedRecord& d : decoded)
    keysOf.push_back(
        d.problem ? 0
                  : static_cast<int>(storeKeys(d.memory).size() + tagKeys(d.memory).size()) + 1);
  sendClear(s.link);  // whatever a program stopped outright left half-typed
  const StatusHeld held(s);
  // Without a snapshot, the status read before the first record tells what the radio shows.
  ChannelSelector selector(s, o, s.snapshotDays > 0);
  ChannelsRead read;
  if (s.snapshotDays > 0) {
    std::vector<int> channels;
    for (const DecodedRecord& d : decoded)
      if (!d.problem) channels.push_back(d.memory.channel);
    if (!readChannelsBefore(s, o, selector, channels, loadSecondsLeft(keysOf, s.settings.fastDelay),
                            true, snapshotCause("load", s.store.file.path), read)) {
      report.stoppedInSnapshot = true;
      return;
    }
    report.notRead = read.notRead;
    report.snapshot = read.snapshot;
  }
  readStatus(s, o);
  notePanel(s, report.repairs);
  report.repairs.panel.display = ClockDisplay::Tag;  // where the load leaves it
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
    const DecodedRecord& d = decoded[static_cast<std::size_t>(n - 1)];
    if (d.problem) {
      report.refused.push_back({n, d.problem->reason});
      continue;
    }
    // A channel whose memory could not be read for the snapshot is not changed.
    if (std::find(report.notRead.begin(), report.notRead.end(), d.memory.channel) !=
        report.notRead.end())
      continue;
    o.storeBegun(n, d.memory);
    report.typed.push_back(d.memory.channel);
    const Store typed = typeMemory(s, selector, d.memory, o, report.repairs);
    if (typed == Store::NotTaken) {
      const NotTaken left =
          settleNotTaken(s, selector, o, d.memory.channel, read.before, report.repairs);
      if (left.holds.empty())
        report.notTaken.push_back(d.memory.channel);
      else
        report.changed.push_back({d.memory.channel, left.holds});
      if (left.putBack) report.putBack.push_back(d.memory.channel);
      continue;
    }
    ++report.loaded;
    if (typed == Store::TakenSecondTime) ++report.secondTries;
    if (typed == Store::TagNotTaken) report.tagsNotTaken.push_back(d.memory.channel);
  }
  leavePanelAsFound(s, o, report.repairs);
}

}  // namespace

LoadReport loadMemories(RadioSession& s, TransferObserver& o) {
  LoadReport report;
  sayingWhatChanged("load", report.typed, report.snapshot, [&] { loadInto(s, o, report); });
  return report;
}

bool EraseReport::stopped() const { return erased <= kLastChannel; }

namespace {

// ":", the channel, "X" and "D", then CLEAR (a lost "D" would leave the second function waiting,
// and the next ":" would then unlock every channel), from a dump that shows the channel: only
// its erase then shows no channel. Nothing in these keys puts another setting into it, wherever
// they are cut; a lone "D" (its "X" lost) locks it, with its memory as it was.
bool eraseShownChannel(RadioSession& s, int n, TransferObserver& o) {
  const std::string ch = twoDigits(n);
  const StopDeferred erasing;
  for (char key : {':', ch[0], ch[1], 'X', 'D', kClearKey}) sendKey(s.link, key);
  readStatus(s, o);
  return s.status.channel == kNoChannel;
}

// Erases each of `inUse`, channels the dumps showed holding a memory, and notes in `report` what
// its dumps showed after: each shown first, then erased, and once more after CLEAR when it still
// shows (a "D" lost). `erased` is the channel a stop came before, else 62.
void eraseShown(RadioSession& s, TransferObserver& o, ChannelSelector& selector,
                const std::vector<int>& inUse, EraseReport& report) {
  report.erased = kLastChannel + 1;
  for (std::size_t i = 0; i < inUse.size(); ++i) {
    const int n = inUse[i];
    if (i > 0 && o.stopAsked(TransferUnit::Channel)) {
      report.erased = n;
      break;
    }
    o.channelBegun(
        n, eraseSecondsLeft(kLastChannel + 1 - n, n, static_cast<int>(i), s.settings.fastDelay));
    // Each claim rests on a dump of the channel after its keys.
    bool erased = false;
    for (int tries = 0; tries < 2 && !erased; ++tries) {
      if (selector.show(n, true) != ChannelState::InUse) continue;
      erased = eraseShownChannel(s, n, o);
      if (erased && tries > 0) ++report.secondTries;
    }
    if (erased) {
      selector.erased(n);
      report.erasedChannels.push_back(n);
    } else if (s.status.channel == n) {
      report.stillHeld.push_back(n);
    } else {
      report.notShown.push_back(n);
    }
  }
}

}  // namespace

namespace {

// Erases those of `channels` in use: each is read first, and those in use kept in the snapshot,
// written whole and listed before the first key that erases.
void eraseInto(RadioSession& s, TransferObserver& o, const EraseOptions& options,
               const std::vector<int>& channels, EraseReport& report) {
  sendClear(s.link);
  const StatusHeld held(s);
  ChannelSelector selector(s, o);
  ChannelsRead read;
  const auto count = static_cast<int>(channels.size());
  if (!readChannelsBefore(s, o, selector, channels,
                          eraseSecondsLeft(count, 0, 0, s.settings.fastDelay), false,
                          snapshotCause("erase", {}), read)) {
    report.stoppedInRead = true;
    o.lastStepDone();
    return;
  }
  report.notRead = read.notRead;
  report.snapshot = read.snapshot;
  std::vector<int> inUse;
  for (int n : channels)
    if (read.before.known(n) && read.before.held(n)) inUse.push_back(n);
  report.inUse = static_cast<int>(inUse.size());
  eraseShown(s, o, selector, inUse, report);
  o.lastStepDone();
  if (options.statusAfter) readStatus(s, o);
}

EraseReport erase(RadioSession& s, TransferObserver& o, const EraseOptions& options,
                  const std::vector<int>& channels) {
  EraseReport report;
  sayingWhatChanged("erase", report.erasedChannels, report.snapshot,
                    [&] { eraseInto(s, o, options, channels, report); });
  return report;
}

}  // namespace

EraseReport eraseMemories(RadioSession& s, TransferObserver& o, const EraseOptions& options) {
  std::vector<int> all(kLastChannel + 1);
  for (int n = 0; n <= kLastChannel; ++n) all[static_cast<std::size_t>(n)] = n;
  return erase(s, o, options, all);
}

EraseReport eraseChannels(RadioSession& s, TransferObserver& o, const std::vector<int>& channels) {
  return erase(s, o, {}, channels);
}

}  // namespace paragon
