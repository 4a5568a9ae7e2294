#include "radio/memory_check.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "radio/radio_entries.h"
#include "radio/radio_memory.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_steps.h"
#include "radio/transfer_time.h"
#include "radio/transfer_words.h"

namespace paragon {
namespace {

// Reads the memory's channel back and finds how the radio's memory differs from it; nothing
// when no dump showed the channel (and, with `unproven`, when it showed no channel where
// nothing told it from a lost key). `stored`: its store was just taken.
std::optional<ChannelDiffers> compareChannel(RadioSession& s, ChannelSelector& selector,
                                             const Memory& m, bool* unproven = nullptr,
                                             bool stored = false) {
  const ChannelState state = stored ? selector.showStored(m.channel) : selector.show(m.channel);
  if (unproven) *unproven = state == ChannelState::Unproven;
  if (state == ChannelState::NotShown || (state == ChannelState::Unproven && unproven != nullptr))
    return std::nullopt;
  return differingFrom(s, m, state);
}

}  // namespace

std::optional<ChannelDiffers> differingFrom(RadioSession& s, const Memory& m, ChannelState state) {
  if (state == ChannelState::NotShown) return std::nullopt;
  ChannelDiffers c{m, {}, {}};
  if (state == ChannelState::InUse) c.radio = memoryShown(s.status, m.channel);
  c.fields = differingFields(c.file, c.radio);
  return c;
}

namespace {

// Reads the channels none of the file's records is for (`asked`: those that are), for the
// memories the radio holds there.
void readOthers(RadioSession& s, ChannelSelector& selector, TransferObserver& o,
                const std::vector<int>& asked, VerifyReport& c) {
  std::vector<int> rest;
  for (int ch = 0; ch <= kLastChannel; ++ch)
    if (std::find(asked.begin(), asked.end(), ch) == asked.end()) rest.push_back(ch);
  const auto note = [&](int channel, ChannelState state) {
    if (state == ChannelState::NotShown) {
      c.othersNotRead.push_back(channel);
    } else if (state == ChannelState::InUse) {
      Memory none;
      none.channel = channel;
      if (auto d = differingFrom(s, none, state)) c.radioOnly.push_back(std::move(*d));
    }
  };
  const auto count = static_cast<int>(rest.size());
  const auto before = [&](int i, int channel) {
    if (o.stopAsked(TransferUnit::Channel)) return false;
    o.channelBegun(channel, verifySecondsLeft(count - i, s.settings.fastDelay));
    return true;
  };
  if (!selector.showAll(rest, asked, before, note)) {
    c.othersStopped = true;
    return;
  }
  std::sort(c.radioOnly.begin(), c.radioOnly.end(),
            [](const ChannelDiffers& a, const ChannelDiffers& b) {
              return a.file.channel < b.file.channel;
            });
  std::sort(c.othersNotRead.begin(), c.othersNotRead.end());
}

// Compares every record of the open file with its channel, each from a dump that showed it;
// with `others`, then reads the channels the file leaves empty.
VerifyReport checkRecords(RadioSession& s, ChannelSelector& selector, TransferObserver& o,
                          bool others) {
  MemoryStore& store = s.store;
  VerifyReport c;
  c.total = store.file.recordCount;
  // Each record's finding, in the file's order; those a dump could not yet tell from a lost key
  // are settled after the others.
  std::vector<std::pair<Memory, std::optional<ChannelDiffers>>> found;
  std::vector<int> unproven;
  std::vector<int> asked;
  for (int n = 1; n <= c.total; ++n) {
    if (n > 1 && o.stopAsked(TransferUnit::Record)) {
      c.stoppedAfter = n - 1;
      break;
    }
    o.recordBegun(n, c.total, verifySecondsLeft(c.total - n + 1, s.settings.fastDelay));
    const DecodedRecord d = fromRecord(readRecord(store, n));
    if (d.problem) {
      c.refused.push_back({n, d.problem->reason});
      continue;
    }
    asked.push_back(d.memory.channel);
    bool notYet = false;
    found.emplace_back(d.memory, compareChannel(s, selector, d.memory, &notYet));
    if (notYet)
      unproven.push_back(d.memory.channel);
    else if (!found.back().second)
      c.notRead.push_back(d.memory.channel);
  }
  selector.settle(unproven, asked, [&](int channel, ChannelState state) {
    for (auto& [memory, finding] : found)
      if (memory.channel == channel && !finding) {
        finding = differingFrom(s, memory, state);
        if (!finding) c.notRead.push_back(channel);
      }
  });
  for (auto& [memory, finding] : found) {
    if (!finding) continue;
    ++c.checked;
    if (!finding->fields.empty()) c.differing.push_back(std::move(*finding));
  }
  std::sort(c.notRead.begin(), c.notRead.end());
  if (others && c.stoppedAfter == 0) readOthers(s, selector, o, asked, c);
  return c;
}

VerifyReport verifyInto(RadioSession& s, TransferObserver& o, bool others) {
  const StatusHeld held(s);
  sendClear(s.link);
  ChannelSelector selector(s, o);
  return checkRecords(s, selector, o, others);
}

}  // namespace

VerifyReport verifyMemories(RadioSession& s, TransferObserver& o) {
  return verifyInto(s, o, false);
}
VerifyReport verifyNamingRadioOnly(RadioSession& s, TransferObserver& o) {
  return verifyInto(s, o, true);
}

namespace {

void updateInto(RadioSession& s, TransferObserver& o, UpdateReport& u, bool others) {
  const StatusHeld held(s);
  u.channelsTwice = channelsHeldTwice(s.store);
  if (!u.channelsTwice.empty()) return;
  sendClear(s.link);
  ChannelSelector selector(s, o);
  notePanel(s, u.repairs);
  u.check = checkRecords(s, selector, o, others);
  u.stopped = u.check.stoppedAfter != 0 || u.check.othersStopped;
  const int count = static_cast<int>(u.check.differing.size());
  if (!u.stopped && count > 0 && !o.sendAgreed(count)) {
    u.declined = true;
    return;
  }
  // The channels about to be sent, as the check read them, kept before the first key.
  ChannelsBefore before;
  for (const ChannelDiffers& d : u.check.differing)
    before.note(d.file.channel, d.radio.inUse ? std::optional<Memory>(d.radio) : std::nullopt);
  if (!u.stopped && count > 0 && s.snapshotDays > 0) {
    RadioSnapshot snapshot(s.store.dir, s.clock, s.snapshotDays);
    for (const ChannelDiffers& d : u.check.differing) {
      if (d.radio.inUse)
        snapshot.keep(d.radio);
      else
        snapshot.keepFree(d.file.channel);
    }
    u.snapshot = snapshot.finish(snapshotCause("update", s.store.file.path));
  }
  for (const ChannelDiffers& d : u.check.differing) {
    if (u.stopped) break;
    if (u.sent > 0 && o.stopAsked(TransferUnit::Record)) {
      u.stopped = true;
      break;
    }
    ++u.sent;
    o.recordBegun(u.sent, count, verifySecondsLeft(count - u.sent + 1, s.settings.fastDelay));
    const Memory& m = d.file;
    u.typed.push_back(m.channel);
    bool secondTry = false;  // a store of this record taken only when typed again
    const auto typed = [&] {
      const Store store = typeMemory(s, selector, m, o, u.repairs);
      secondTry = secondTry || store == Store::TakenSecondTime;
      return store != Store::NotTaken;
    };
    const bool taken = typed();
    std::optional<ChannelDiffers> after;
    if (taken) {
      after = compareChannel(s, selector, m, nullptr, true);
      if (!after || !after->fields.empty()) {  // a key lost on the way: sent once more
        u.resent.push_back(m.channel);
        if (typed()) after = compareChannel(s, selector, m, nullptr, true);
      }
    }
    if (secondTry) ++u.secondTries;
    if (!taken) {
      const NotTaken left = settleNotTaken(s, selector, o, m.channel, before, u.repairs);
      if (left.holds.empty())
        u.notTaken.push_back(m.channel);
      else
        u.changed.push_back({m.channel, left.holds});
      if (left.putBack) u.putBack.push_back(m.channel);
      continue;
    }
    if (after && after->fields.empty())
      ++u.verified;
    else if (after)
      u.still.push_back(std::move(*after));
    else
      u.changed.push_back({m.channel, "a memory no dump showed (keys lost on the line)"});
  }
  if (u.sent > 0) leavePanelAsFound(s, o, u.repairs);
}

}  // namespace

UpdateReport updateMemories(RadioSession& s, TransferObserver& o) {
  UpdateReport u;
  sayingWhatChanged("update", u.typed, u.snapshot, [&] { updateInto(s, o, u, false); });
  return u;
}
UpdateReport updateNamingRadioOnly(RadioSession& s, TransferObserver& o) {
  UpdateReport u;
  sayingWhatChanged("update", u.typed, u.snapshot, [&] { updateInto(s, o, u, true); });
  return u;
}

}  // namespace paragon
