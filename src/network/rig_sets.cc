#include "network/rig_sets.h"

#include <utility>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"

namespace paragon {
namespace {

// Whether the status read back shows what the set asked for.
bool shows(const DecodedStatus& s, const rig::RadioSet& set) {
  switch (set.command) {
    case rig::Command::SetFreq: return frequencyHz(s) == set.hz;
    case rig::Command::SetMode:
      return !s.tuning && s.mode == set.mode && (!set.filter || s.filter == set.filter);
    case rig::Command::SetVfo: return set.vfo == 0 || vfoLetter(s.vfo) == set.vfo;
    case rig::Command::SetSplitVfo: return s.split == set.split;
    case rig::Command::Step: return frequencyHz(s) == set.hz;
    case rig::Command::Recall:
    case rig::Command::Store: return s.channel == set.channel;
    // The minute may have turned while the keys went.
    case rig::Command::SetTime:
      return s.hour.value() == set.hour &&
             (s.minute.value() == set.minute || s.minute.value() == (set.minute + 1) % 60);
    // A=B copies into the VFO not in use, which no dump shows: what was sent is all there is.
    case rig::Command::Equalize: return true;
    default: return false;
  }
}

// The set's keys, then the status read back.
int typeSet(RadioSession& s, const rig::RadioSet& set, const StatusRefresh& refresh) {
  RadioLink& link = s.link;
  switch (set.command) {
    case rig::Command::SetFreq: enterFrequency(link, frequencyEntryText(set.hz)); break;
    case rig::Command::SetMode: selectMode(link, *set.mode, set.filter); break;
    case rig::Command::SetVfo:
      // "F" exchanges the two VFOs: the other one comes into use.
      if (set.vfo != 0 && set.vfo != vfoLetter(s.status.vfo)) sendKey(link, 'F');
      break;
    case rig::Command::SetSplitVfo:
      // The radio transmits on the other VFO when split: it cannot be the one in use.
      if (set.split && set.txVfo != 0 && set.txVfo == vfoLetter(s.status.vfo)) return rig::kInvalid;
      if (set.split != s.status.split) {
        pressSplit(link, s.status);
        pauseAfterKey(link);
      }
      break;
    case rig::Command::Step:
      // The radio's step keys, as the console's arrow keys send them.
      sendKey(link, set.up ? '[' : ']');
      break;
    case rig::Command::Equalize: sendKey(link, 'E'); break;
    // The memory keys end with CLEAR, as the console's do: a key of theirs lost on the line
    // leaves no entry open.
    case rig::Command::Recall:
      sendSequence(link, ":" + twoDigits(set.channel) + ";" + kClearKey);
      pauseAfterKey(link);
      break;
    case rig::Command::Store:
      sendSequence(link, "<" + twoDigits(set.channel) + kClearKey);
      pauseAfterKey(link);
      break;
    case rig::Command::SetTime:
      sendSequence(link, displaySelection(s.status.display, ClockDisplay::Time) + "X;;" +
                             twoDigits(set.hour) + twoDigits(set.minute));
      pauseAfterKey(link);
      break;
    default: return rig::kNotAvailable;
  }
  refresh();
  return shows(s.status, set) ? rig::kOk : rig::kRejected;
}

}  // namespace

int carryOutSet(RadioSession& s, const rig::RadioSet& set, const StatusRefresh& refresh) {
  RadioLink& link = s.link;
  // A stop waits until the set's keys are typed and its status read back, so that it is
  // answered before the connection closes.
  const StopDeferred typing;
  // A set cut short before (the line dropped, the radio fell silent) may have left an entry
  // half-typed: CLEAR ends it before these keys.
  if (std::exchange(link.entryCutShort, false)) sendClear(link);
  try {
    return typeSet(s, set, refresh);
  } catch (const Fault&) {
    link.entryCutShort = true;
    throw;
  }
}

}  // namespace paragon
