/*
 * Spells out frequencies, modes and split as key presses on the link. Entries of several keys hold
 * a StopDeferred from first key to last.
 */
#include "radio/radio_entries.h"

#include "platform/terminal_guard.h"

namespace paragon {

std::string frequencyEntryText(long long hz) {
  const long long tens = hz / 10;  // the seven digits of the radio's display
  const long long mhz = tens / 100000;
  // Adding 100000 and cutting the leading 1 keeps inner zeros: 7000000 Hz leaves "00000", trimmed
  // to "000", giving "07.000".
  std::string below = std::to_string(100000 + tens % 100000).substr(1);
  while (below.size() > 3 && below.back() == '0') below.pop_back();
  return (mhz < 10 ? "0" : "") + std::to_string(mhz) + "." + below;
}

void enterFrequency(RadioLink& link, std::string_view text) {
  const StopDeferred typing;
  for (char ch : text) sendKey(link, ch == '.' ? 'W' : ch);
  sendLineEnd(link);
  pauseAfterKey(link);
  sendKey(link, '@');
}

void pressSplit(RadioLink& link, const DecodedStatus& status) {
  const StopDeferred typing;
  // sendKey pauses between the two presses; the last goes out raw.
  if (status.offsetUse != OffsetUse::None) sendKey(link, 'J');
  sendRaw(link, 'J');
}

void selectMode(RadioLink& link, const RadioMode& mode, const RadioFilter* filter) {
  const StopDeferred typing;
  sendSequence(link, mode.panelKeys);
  pauseAfterKey(link);
  if (filter) sendKey(link, filter->key);
}

void sendClear(RadioLink& link) { sendKey(link, kClearKey); }

}  // namespace paragon
