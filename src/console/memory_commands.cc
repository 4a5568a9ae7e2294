#include "console/memory_commands.h"

#include "console/channel_prompt.h"
#include "console/torvek_form.h"
#include "foundations/field_text.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"
#include "screen/screen_ops.h"

namespace paragon::console {
namespace {

// The memory commands end with CLEAR: a key of theirs lost on the line would leave an entry
// open ("<" waiting for its channel, "X" for its second function, "@" for a tag) that the
// operator's next keys would fill.
void sendGuarded(Console& c, std::string_view sequence) {
  sendSequence(c.link, std::string(sequence) + kClearKey);
}

void confirmedSequence(Console& c, const std::string& question, std::string_view sequence) {
  if (confirm(c.ui, c.settings.verifyOn(), kPrompt, question) == Answer::Yes)
    sendGuarded(c, sequence);
}

// The offset keys leave split, or the other offset, first.
void offsetKey(Console& c, char mine, OffsetUse otherSide, char other) {
  if (c.status.split)
    sendKey(c.link, 'J');
  else if (c.status.offsetUse == otherSide)
    sendKey(c.link, other);
  sendRaw(c.link, mine);
}

// A channel command: the channel prompt, then its sequence with the two digits in it.
// Returns the channel, or -1 when the operator abandoned the prompt.
int channelCommand(Console& c, const std::string& prompt, std::string_view before,
                   std::string_view after) {
  const ChannelAnswer answer = askChannel(c, prompt);
  if (answer.code == ExitCode::Esc) return -1;
  sendGuarded(c, std::string(before) + answer.channel + std::string(after));
  return static_cast<int>(readNumber(answer.channel));
}

}  // namespace

void recallMemory(Console& c) { channelCommand(c, "Recall memory", ":", ";"); }

// The radio unlocks a channel by recalling it.
void unlockMemory(Console& c) { channelCommand(c, "Select memory to UNLOCK", ":", ";"); }

void lockMemory(Console& c) { channelCommand(c, "Select memory to LOCK", ":", "D"); }

void clearMemory(Console& c) { channelCommand(c, "Select memory to CLEAR", ":", "XD"); }

void storeInChannel(Console& c) {
  c.flags.storeSent =
      channelCommand(c, "Channel for " + frequencyMhzText(c.status) + " MHz.", "<", "");
}

void storeInNextChannel(Console& c) {
  const std::string mhz = frequencyMhzText(c.status);
  confirmedSequence(c, "STORE " + mhz + " MHz in next channel Y/N?", "<@");
}

void globalLock(Console& c) { confirmedSequence(c, "Global memory LOCK Y/N?", "X<"); }

void globalUnlock(Console& c) { confirmedSequence(c, "Global memory UNLOCK Y/N?", "X:"); }

void splitKey(Console& c) { pressSplit(c.link, c.status); }

void receiveOffsetKey(Console& c) { offsetKey(c, 'H', OffsetUse::Transmit, 'I'); }

void transmitOffsetKey(Console& c) { offsetKey(c, 'I', OffsetUse::Receive, 'H'); }

}  // namespace paragon::console
