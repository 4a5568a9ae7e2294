#pragma once
// The key sequences of the radio's entries that the console's dialogs and the network server
// both type: a frequency, a mode with its filter, the split key, and CLEAR. Each is typed
// whole: a stop signal waits until its last key is sent.
#include <string>
#include <string_view>

#include "memfile/radio_values.h"
#include "radio/radio_link.h"
#include "radio/status_dump.h"

namespace paragon {

// A frequency as the radio's entry takes it: MHz and kHz as the frequency dialog types them
// ("14.250"), and the hundreds and tens of hertz after them when they are not zero
// ("14.25001"). `hz` is a multiple of 10 from 0.1 to 29.999 MHz.
std::string frequencyEntryText(long long hz);

// Types a frequency: its characters with "W" for the point, an empty line, the fast delay,
// then "@", which ends the entry. The pause after the "@" is included.
void enterFrequency(RadioLink& link, std::string_view text);

// The split key: an offset shown is turned off first ("J" twice), else "J" once. The pause
// after the last key belongs to the caller.
void pressSplit(RadioLink& link, const DecodedStatus& status);

// The mode's keys as the console's mode key sends them, then the filter's key when one is
// given; each followed by the fast delay.
void selectMode(RadioLink& link, const RadioMode& mode, const RadioFilter* filter);

// CLEAR: ends any entry the radio is in (one a program stopped outright left half-typed) and
// changes nothing else; followed by the fast delay.
inline constexpr char kClearKey = '=';
void sendClear(RadioLink& link);

}  // namespace paragon
