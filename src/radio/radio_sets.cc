#include "radio/radio_sets.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"

namespace paragon {
namespace {

// Whether the status read back shows what the set asked for.
bool shows(const DecodedStatus& s, const RadioSet& set) {
  switch (set.kind) {
    case SetKind::Frequency: return frequencyHz(s) == set.hz;
    case SetKind::Mode:
      return !s.tuning && s.mode == set.mode && (!set.filter || s.filter == set.filter);
    case SetKind::Vfo: return set.vfo == 0 || vfoLetter(s.vfo) == set.vfo;
    case SetKind::Split: return s.split == set.split;
    case SetKind::Step: return frequencyHz(s) == set.hz;
    case SetKind::Recall:
    case SetKind::Store: return s.channel == set.channel;
    // The minute may have turned while the keys went.
    case SetKind::Clock:
      return s.hour.value() == set.hour &&
             (s.minute.value() == set.minute || s.minute.value() == (set.minute + 1) % 60);
    // A=B copies into the VFO not in use, which no dump shows: what was sent is all there is.
    case SetKind::Equalize: return true;
    default: return false;
  }
}

// The set's keys, then the status read back.
int typeSet(RadioSession& s, const RadioSet& set, const StatusRefresh& refresh) {
  RadioLink& link = s.link;
  switch (set.kind) {
    case SetKind::Frequency: enterFrequency(link, frequencyEntryText(set.hz)); break;
    case SetKind::Mode: selectMode(link, *set.mode, set.filter); break;
    case SetKind::Vfo:
      // "F" exchanges the two VFOs: the other one comes into use.
      if (set.vfo != 0 && set.vfo != vfoLetter(s.status.vfo)) sendKey(link, 'F');
      break;
    case SetKind::Split:
      // The radio transmits on the other VFO when split: it cannot be the one in use.
      if (set.split && set.txVfo != 0 && set.txVfo == vfoLetter(s.status.vfo)) return kSetInvalid;
      if (set.split != s.status.split) {
        pressSplit(link, s.status);
        pauseAfterKey(link);
      }
      break;
    case SetKind::Step:
      // The radio's step keys, as the console's arrow keys send them.
      sendKey(link, set.up ? '[' : ']');
      break;
    case SetKind::Equalize: sendKey(link, 'E'); break;
    // The memory keys end with CLEAR, as the console's do: a key of theirs lost on the line
    // leaves no entry open.
    case SetKind::Recall:
      sendSequence(link, ":" + twoDigits(set.channel) + ";" + kClearKey);
      pauseAfterKey(link);
      break;
    case SetKind::Store:
      sendSequence(link, "<" + twoDigits(set.channel) + kClearKey);
      pauseAfterKey(link);
      break;
    case SetKind::Clock: {
      // The radio starts the minute at :00 as the entry's last digit lands.
      const std::string keys = displaySelection(s.status.display, ClockDisplay::Time) + "X;;" +
                               twoDigits(set.hour) + twoDigits(set.minute);
      sendSequence(link, std::string_view(keys).substr(0, keys.size() - 1));
      const double toStart = 60.0 - std::fmod(s.clock.secondsSinceMidnight(), 60.0);
      // Past the minute's start (the set came late) it is typed at once.
      if (set.atMinuteStart && toStart <= kMostClockLeadSeconds) s.clock.sleep(toStart);
      sendKey(link, keys.back());
      pauseAfterKey(link);
      break;
    }
    default: return kSetNotAvailable;
  }
  refresh();
  return shows(s.status, set) ? kSetDone : kSetNotShown;
}

}  // namespace

int carryOutSet(RadioSession& s, const RadioSet& set, const StatusRefresh& refresh) {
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
