#include "radio/transfer_steps.h"

#include "foundations/field_text.h"
#include "platform/terminal_guard.h"
#include "radio/memory_keys.h"
#include "radio/radio_entries.h"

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

// Whether the dump shows the store as typed: the memory's channel, and the frequency, mode and
// filter the keys set (a digit lost on the line stores a frequency nobody typed). A mode or
// filter that is none of the table's is typed as the radio's fallback and not compared.
bool storedAsTyped(const DecodedStatus& status, const Memory& m) {
  if (status.channel != m.channel) return false;
  if (status.frequency / 10 != m.frequency / 10) return false;
  if (m.mode && (status.tuning || status.mode != m.mode)) return false;
  return !m.filter || status.filter == m.filter;
}

// The VFO in use and the clock display as `before` had them: a lost "@" makes the tag's
// letters keys of the panel, of which "F" swaps the VFOs and "B" steps the display.
void putPanelBack(RadioSession& s, const DecodedStatus& before, TransferObserver& o) {
  if (s.status.vfo == before.vfo && s.status.display == before.display) return;
  if (s.status.vfo != before.vfo) sendKey(s.link, 'F');
  for (char key : displaySelection(s.status.display, before.display)) sendKey(s.link, key);
  readStatus(s, o);
}

// The tag keys into the channel the dump shows, until the dump shows the tag; twice at most,
// and only while the radio shows that channel and its tag display (the "@" starts the entry
// there and nowhere else).
bool typeTag(RadioSession& s, const Memory& m, TransferObserver& o) {
  const DecodedStatus before = s.status;
  for (int typing = 0; typing < 2; ++typing) {
    if (s.status.channel != m.channel || s.status.display != ClockDisplay::Tag) return false;
    for (char key : tagKeys(m)) sendKey(s.link, key);
    sendClear(s.link);
    readStatus(s, o);
    if (s.status.channel == m.channel && s.status.tag == m.tag) return true;
    putPanelBack(s, before, o);
  }
  return false;
}

}  // namespace

Store typeMemory(RadioSession& s, const Memory& m, TransferObserver& o) {
  // The tag goes in only once the dump shows the memory's channel: a store the radio did not
  // take (a locked channel, a key lost on the line) would send the tag keys into whatever the
  // radio does next. A radio that shows that channel already (just read back) is shown another
  // first, so that only a store it takes can show it; and the store is taken only as typed.
  const StopDeferred typing;
  for (const Store taken : {Store::Taken, Store::TakenSecondTime}) {
    // The second time, CLEAR first ends whatever entry a lost key left open; a store taken
    // with a key lost shows the channel already, so another is shown before it as well.
    if (taken == Store::TakenSecondTime) sendClear(s.link);
    if (s.status.channel == m.channel) selectChannel(s, m.channel == 0 ? 1 : 0, o);
    for (char key : storeKeys(m)) sendKey(s.link, key);
    readStatus(s, o);
    if (storedAsTyped(s.status, m)) return typeTag(s, m, o) ? taken : Store::TagNotTaken;
  }
  sendClear(s.link);
  return Store::NotTaken;
}

}  // namespace paragon
