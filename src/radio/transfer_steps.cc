#include "radio/transfer_steps.h"

#include <algorithm>

#include "foundations/field_text.h"
#include "platform/terminal_guard.h"
#include "radio/memory_keys.h"
#include "radio/radio_entries.h"
#include "radio/radio_memory.h"
#include "radio/status_texts.h"

namespace paragon {

std::vector<ChannelTwice> channelsHeldTwice(MemoryStore& store) {
  std::vector<MemoryRecord> records;
  for (int n = 1; n <= store.file.recordCount; ++n) {
    MemoryRecord r = readRecord(store, n);
    r.recordNumber = static_cast<std::int16_t>(n);
    records.push_back(std::move(r));
  }
  return channelsHeldTwice(records);
}

void readStatus(RadioSession& s, TransferObserver& o) { o.statusRead(readRadioStatus(s)); }

void selectChannel(RadioSession& s, int channel, TransferObserver& o) {
  const std::string digits = twoDigits(channel);
  const StopDeferred selecting;
  sendKey(s.link, ':');
  sendKey(s.link, digits[0]);
  sendKey(s.link, digits[1]);
  readStatus(s, o);
}

namespace {

// A channel number the radio can show and be selected from: 00 to 61 or the scratch pad.
bool showsAChannel(int shown) { return shown >= 0 && shown <= kScratchPadChannel; }

void selectPad(RadioSession& s, TransferObserver& o) {
  const StopDeferred selecting;
  sendKey(s.link, ':');
  sendKey(s.link, ':');
  readStatus(s, o);
}

}  // namespace

ChannelSelector::ChannelSelector(RadioSession& s, TransferObserver& o, bool read) : s_(s), o_(o) {
  if (!read) return;
  readStatus(s_, o_);
  if (showsAChannel(s_.status.channel)) between_ = s_.status.channel;
}

void ChannelSelector::inUse(int channel) {
  if (showsAChannel(channel)) between_ = channel;
}

void ChannelSelector::erased(int channel) {
  if (between_ == channel) between_ = -1;
}

bool ChannelSelector::tryPad() {
  if (padTried_) return false;
  // The scratch pad is shown only while it holds a setting: then it is one to select between.
  padTried_ = true;
  selectPad(s_, o_);
  if (s_.status.channel == kScratchPadChannel) between_ = kScratchPadChannel;
  return true;
}

int ChannelSelector::leave(int channel) {
  const int shown = s_.status.channel;
  if (shown != channel && showsAChannel(shown)) return shown;
  if (between_ >= 0 && between_ != channel) {
    if (between_ == kScratchPadChannel)
      selectPad(s_, o_);
    else
      selectChannel(s_, between_, o_);
    return s_.status.channel;  // where a key was lost, what it showed before
  }
  if (shown == channel && tryPad() && s_.status.channel != channel) return s_.status.channel;
  if (s_.status.channel == channel) {
    // Shown already, with nothing else known: another channel, in use or free, leaves it.
    const int other = channel == 0 ? 1 : 0;
    selectChannel(s_, other, o_);
    if (s_.status.channel == other) between_ = other;
  }
  return s_.status.channel;
}

ChannelState ChannelSelector::show(int channel, bool inUse) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (attempt > 0) sendClear(s_.link);  // whatever entry a lost key left open
    const int before = leave(channel);
    selectChannel(s_, channel, o_);
    const int shown = s_.status.channel;
    if (shown == channel && before != channel) {
      between_ = channel;
      return ChannelState::InUse;
    }
    if (inUse) continue;
    if (shown == kNoChannel && showsAChannel(before)) return ChannelState::Free;
    // No channel before or after, and none known to select between: asking again proves no
    // more.
    if (shown == kNoChannel && before == kNoChannel && between_ < 0) return ChannelState::Unproven;
  }
  return ChannelState::NotShown;
}

ChannelState ChannelSelector::showStored(int channel) {
  if (s_.status.channel != channel) return show(channel);
  selectChannel(s_, channel, o_);
  return s_.status.channel == channel ? ChannelState::InUse : show(channel);
}

bool ChannelSelector::showAll(const std::vector<int>& channels, const std::vector<int>& asked,
                              const std::function<bool(int index, int channel)>& before,
                              const std::function<void(int channel, ChannelState state)>& each) {
  std::vector<int> unproven;
  const auto count = static_cast<int>(channels.size());
  for (int i = 0; i < count; ++i) {
    const int channel = channels[static_cast<std::size_t>(i)];
    if (!before(i, channel)) return false;
    const ChannelState state = show(channel);
    if (state == ChannelState::Unproven)
      unproven.push_back(channel);
    else
      each(channel, state);
  }
  settle(unproven, asked, each);
  return true;
}

void ChannelSelector::settle(const std::vector<int>& unproven, const std::vector<int>& asked,
                             const std::function<void(int, ChannelState)>& each) {
  if (unproven.empty()) return;
  if (!anchored()) tryPad();
  for (int n = 0; n <= kLastChannel && !anchored(); ++n)
    if (std::find(asked.begin(), asked.end(), n) == asked.end()) show(n);
  for (int n : unproven) {
    const ChannelState state = anchored() ? show(n) : ChannelState::Free;
    each(n, state == ChannelState::Unproven ? ChannelState::Free : state);
  }
}

namespace {

// Whether the dump shows the store as typed: the memory's channel, and the frequency, mode and
// filter the keys set (a digit lost on the line stores a frequency nobody typed). A mode or
// filter that is none of the table's is typed as the radio's fallback and not compared.
bool storedAsTyped(const DecodedStatus& status, const Memory& m) {
  if (status.channel != m.channel) return false;
  if (status.frequency / 10 != m.frequency / 10) return false;
  if (m.mode && (status.tuning || status.mode != m.mode)) return false;
  return !m.filter || status.filter == m.filter;
}

// What a dump shows of the panel that differs from `before`, as the closing words name the
// setting to put back, and the keys that put it back. "J" ends an offset, and toggles split
// only while none is on.
struct PanelChange {
  std::vector<std::string> names;
  std::string keys;
};
PanelChange panelChange(const DecodedStatus& now, const DecodedStatus& before) {
  PanelChange c;
  if (now.offsetUse != before.offsetUse || now.split != before.split) {
    if (now.offsetUse != OffsetUse::None) c.keys += 'J';
    if (now.split != before.split) c.keys += 'J';
    if (before.offsetUse == OffsetUse::Receive) c.keys += 'H';
    if (before.offsetUse == OffsetUse::Transmit) c.keys += 'I';
    if (now.split != before.split) c.names.push_back(before.split ? "split on" : "split off");
    if (now.offsetUse != before.offsetUse)
      c.names.push_back(before.offsetUse == OffsetUse::None      ? "no offset"
                        : before.offsetUse == OffsetUse::Receive ? "the RX offset"
                                                                 : "the TX offset");
  }
  if (now.fastTuning != before.fastTuning) {
    c.keys += 'G';
    c.names.push_back(before.fastTuning ? "fast tuning" : "slow tuning");
  }
  if (now.vfo != before.vfo) {
    c.keys += 'F';
    c.names.push_back(before.vfo == Vfo::A ? "VFO A in use" : "VFO B in use");
  }
  c.keys += displaySelection(now.display, before.display);
  return c;
}

// A lost "@" makes the tag's letters keys of the panel: of the settings a dump shows, "Z" is
// the split key, "L" and "M" the offsets, a blank fast tuning, "W" swaps the VFOs and "N" steps
// the clock display. Each changed is put back as the transfer found it, twice at most, and
// named in `repairs` once.
void putPanelBack(RadioSession& s, TransferObserver& o, PanelRepairs& repairs) {
  for (int putting = 0; putting < 2; ++putting) {
    const PanelChange change = panelChange(s.status, repairs.panel);
    if (change.keys.empty()) return;
    for (const std::string& name : change.names)
      if (std::find(repairs.putBack.begin(), repairs.putBack.end(), name) == repairs.putBack.end())
        repairs.putBack.push_back(name);
    const StopDeferred restoring;
    for (char key : change.keys) sendKey(s.link, key);
    sendClear(s.link);
    readStatus(s, o);
  }
}

// The tag keys into the memory's channel, until the dump shows the tag; twice at most. The "@"
// starts the entry only while the radio shows that channel and its tag display: it is shown
// again where it is not. Tag keys that left another channel shown went to the panel (their
// "@" lost): that channel is named.
bool typeTag(RadioSession& s, ChannelSelector& selector, const Memory& m, TransferObserver& o,
             PanelRepairs& repairs) {
  for (int typing = 0; typing < 2; ++typing) {
    if (s.status.channel != m.channel && selector.show(m.channel) != ChannelState::InUse)
      return false;
    if (s.status.display != ClockDisplay::Tag) return false;
    for (char key : tagKeys(m)) sendKey(s.link, key);
    sendClear(s.link);
    readStatus(s, o);
    if (s.status.channel == m.channel && s.status.tag == m.tag) return true;
    if (s.status.channel != m.channel && s.status.channel >= 0 &&
        s.status.channel <= kScratchPadChannel)
      repairs.reached.push_back(s.status.channel);
    putPanelBack(s, o, repairs);
  }
  return false;
}

}  // namespace

void notePanel(const RadioSession& s, PanelRepairs& repairs) { repairs.panel = s.status; }

void leavePanelAsFound(RadioSession& s, TransferObserver& o, PanelRepairs& repairs) {
  putPanelBack(s, o, repairs);
  repairs.left = panelChange(s.status, repairs.panel).names;
}

Store typeMemory(RadioSession& s, ChannelSelector& selector, const Memory& m, TransferObserver& o,
                 PanelRepairs& repairs) {
  // The tag goes in only once the dump shows the memory's channel: a store the radio did not
  // take (a locked channel, a key lost on the line) would send the tag keys into whatever the
  // radio does next. A radio that shows that channel already (just read back) is shown another
  // first, so that only a store it takes can show it; and the store is taken only as typed.
  const StopDeferred typing;
  for (const Store taken : {Store::Taken, Store::TakenSecondTime}) {
    // The second time, CLEAR first ends whatever entry a lost key left open; a store taken
    // with a key lost shows the channel already, so another is shown before it as well.
    if (taken == Store::TakenSecondTime) sendClear(s.link);
    if (s.status.channel == m.channel && selector.leave(m.channel) == m.channel) continue;
    for (char key : storeKeys(m)) sendKey(s.link, key);
    readStatus(s, o);
    if (storedAsTyped(s.status, m)) {
      selector.inUse(m.channel);
      return typeTag(s, selector, m, o, repairs) ? taken : Store::TagNotTaken;
    }
  }
  sendClear(s.link);
  return Store::NotTaken;
}

void ChannelsBefore::note(int channel, std::optional<Memory> m) {
  known_.at(static_cast<std::size_t>(channel)) = true;
  held_.at(static_cast<std::size_t>(channel)) = std::move(m);
}

bool ChannelsBefore::known(int channel) const {
  return known_.at(static_cast<std::size_t>(channel));
}

const std::optional<Memory>& ChannelsBefore::held(int channel) const {
  return held_.at(static_cast<std::size_t>(channel));
}

std::string memoryShownText(const DecodedStatus& status) {
  return frequencyText(status) + " " + trimRight(modeText(status)) + " " + filterText(status) +
         " '" + status.tag + "'";
}

NotTaken settleNotTaken(RadioSession& s, ChannelSelector& selector, TransferObserver& o,
                        int channel, const ChannelsBefore& before, PanelRepairs& repairs) {
  if (!before.known(channel)) return {};
  const std::optional<Memory>& held = before.held(channel);
  std::string shown;
  const auto holdsWhatItHeld = [&] {
    const ChannelState state = selector.show(channel);
    shown = state == ChannelState::InUse  ? memoryShownText(s.status)
            : state == ChannelState::Free ? "no memory"
                                          : "a memory no dump showed (keys lost on the line)";
    if (state == ChannelState::Free) return !held;
    return state == ChannelState::InUse && held &&
           differingFields(memoryShown(s.status, channel), *held).empty();
  };
  if (holdsWhatItHeld()) return {};
  if (held) {
    typeMemory(s, selector, *held, o, repairs);
  } else if (s.status.channel == channel) {
    // Shown, and free before: its erase, and CLEAR after it for a key lost.
    const StopDeferred erasing;
    for (char key : std::string("XD") + kClearKey) sendKey(s.link, key);
    readStatus(s, o);
    if (s.status.channel == kNoChannel) selector.erased(channel);
  }
  if (holdsWhatItHeld()) return {{}, true};
  return {shown, false};
}

}  // namespace paragon
