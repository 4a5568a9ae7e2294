#include "radio/memory_check.h"

#include "radio/radio_entries.h"
#include "radio/radio_memory.h"
#include "radio/radio_snapshot.h"
#include "radio/transfer_steps.h"
#include "radio/transfer_time.h"

namespace paragon {
namespace {

// Reads the memory's channel back and finds how the radio's memory differs from it.
ChannelDiffers compareChannel(RadioSession& s, const Memory& m, TransferObserver& o) {
  selectChannel(s, m.channel, o);
  ChannelDiffers c{m, {}, {}};
  if (s.status.channel == m.channel) c.radio = memoryShown(s.status, m.channel);
  c.fields = differingFields(c.file, c.radio);
  return c;
}

// Compares every record of the open file with its channel.
VerifyReport checkRecords(RadioSession& s, TransferObserver& o) {
  MemoryStore& store = s.store;
  VerifyReport c;
  c.total = store.file.recordCount;
  sendClear(s.link);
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
    ++c.checked;
    if (ChannelDiffers found = compareChannel(s, d.memory, o); !found.fields.empty())
      c.differing.push_back(std::move(found));
  }
  return c;
}

}  // namespace

VerifyReport verifyMemories(RadioSession& s, TransferObserver& o) {
  const StatusHeld held(s);
  return checkRecords(s, o);
}

UpdateReport updateMemories(RadioSession& s, TransferObserver& o) {
  const StatusHeld held(s);
  UpdateReport u;
  u.channelsTwice = channelsHeldTwice(s.store);
  if (!u.channelsTwice.empty()) return u;
  u.check = checkRecords(s, o);
  u.stopped = u.check.stoppedAfter != 0;
  const int count = static_cast<int>(u.check.differing.size());
  if (!u.stopped && count > 0 && !o.sendAgreed(count)) {
    u.declined = true;
    return u;
  }
  // The channels about to be sent, as the check read them, kept before the first key.
  if (!u.stopped && count > 0 && s.snapshotDays > 0) {
    RadioSnapshot snapshot(s.store.dir, s.clock, s.snapshotDays);
    for (const ChannelDiffers& d : u.check.differing)
      if (d.radio.inUse) snapshot.keep(d.radio);
    u.snapshot = snapshot.finish();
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
    bool secondTry = false;  // a store of this record taken only when typed again
    const auto typed = [&] {
      const Store store = typeMemory(s, m, o);
      secondTry = secondTry || store == Store::TakenSecondTime;
      return store != Store::NotTaken;
    };
    const bool taken = typed();
    ChannelDiffers after;
    if (taken) {
      after = compareChannel(s, m, o);
      if (!after.fields.empty()) {  // a key lost on the way: sent once more
        u.resent.push_back(m.channel);
        if (typed()) after = compareChannel(s, m, o);
      }
    }
    if (secondTry) ++u.secondTries;
    if (!taken) {
      u.notTaken.push_back(m.channel);
      continue;
    }
    if (after.fields.empty())
      ++u.verified;
    else
      u.still.push_back(std::move(after));
  }
  return u;
}

}  // namespace paragon
