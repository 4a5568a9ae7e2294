#pragma once
// The serial link to the radio: one command character travels as one line, the character and
// a carriage return; the only reply ever read is the status dump.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/interfaces.h"

namespace paragon {

// How long the radio may stay silent while it owes bytes of a status dump.
inline constexpr double kReplyTimeoutSeconds = 2.0;

struct RadioLink {
  std::unique_ptr<SerialPort> port;
  std::string device;  // named in messages
  // The pause after each key: the fast delay (none while either is missing), on this clock.
  Clock* clock = nullptr;
  const float* keyDelay = nullptr;
  // Told before each pause, so that a program's screen shows what led up to it.
  std::function<void()> beforePause;
  bool resyncNeeded = false;   // a reply went missing: what waits on the line is stale
  bool entryCutShort = false;  // a network client's set failed midway: CLEAR before the next
};

void openRadioLink(RadioLink& link, const SerialOpener& open, std::string device);
void closeRadioLink(RadioLink& link);
bool radioLinkOpen(const RadioLink& link);

// Writes c and a carriage return; no pause.
void sendRaw(RadioLink& link, char c);
// An empty line: only the carriage return, which the radio takes as nothing; no pause.
void sendLineEnd(RadioLink& link);
// The pause after a key: the fast delay.
void pauseAfterKey(RadioLink& link);
// sendRaw, then fastDelay.
void sendKey(RadioLink& link, char c);
// Sends the characters of a sequence with fastDelay between them; the pause after the last
// one belongs to the caller.
void sendSequence(RadioLink& link, std::string_view chars);
// The next byte of a reply; raises the device time-out when the radio stays silent.
std::uint8_t readByte(RadioLink& link);
// After a reply went missing, throws away what is left of it before the next request.
void discardStaleInput(RadioLink& link);

// The command character that enters a letter on the radio, by letter A to Z.
inline constexpr std::array<char, 26> letterKeyTable = {'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T',
                                                        'U', 'V', 'H', 'I', 'B', '>', 'C', '?', 'D',
                                                        ';', 'E', '<', ':', 'F', 'A', 'K', 'J'};

// The command character that enters the tag character ch: digits as themselves, letters by
// the table, anything else (a blank, punctuation) as "G".
char letterKey(char ch);

}  // namespace paragon
