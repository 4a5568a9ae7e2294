#pragma once
// The texts of the radio's state as the panel and the utility's VFO line show them: the one
// place where a decoded status becomes text.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "radio/status_dump.h"

namespace paragon {

// How a program shows the radio's status. The console shows it in full: it blanks the tag
// without a channel and marks the scratch pad's; the utility shows the tag as it comes, and
// also reads months written "01" to "09". (The console keeps the date it has drawn: its own.)
struct StatusDecoding {
  bool full = true;
  bool monthLeadingZero = false;
};

std::string frequencyText(const DecodedStatus& s);  // "14.250.00"
// The frequency as the store prompts show it: "14.250".
std::string frequencyMhzText(const DecodedStatus& s);
// The frequency as a record holds it: MHz "05" and kHz "3305", whose last digit is the hundreds
// of hertz (the tens are not kept).
void recordFrequency(const DecodedStatus& s, std::string& mhz, std::string& khz);
char vfoLetter(Vfo vfo);                            // 'A' or 'B'
std::string splitText(const DecodedStatus& s);      // "SPLIT" or " NUL "
std::string offsetText(const DecodedStatus& s);     // "+00.60", or six blanks without an offset
std::string offsetUseText(const DecodedStatus& s);  // " RX  ", " TX  " or " NUL "
std::string displayText(ClockDisplay d);            // " TAG ", "DATE" or "TIME"
// The channel byte in hexadecimal: "7", "61", "63" for none, or the byte when it is no channel.
std::string channelText(const DecodedStatus& s);
// Seven characters; in the full decoding blank without a channel and " PAD " marked on the
// scratch pad.
std::string tagText(const DecodedStatus& s, const StatusDecoding& decoding);
std::string modeText(const DecodedStatus& s);    // "USB ", "TUNE", or empty before any mode
std::string speedText(const DecodedStatus& s);   // "FAST" or "SLOW"
std::string filterText(const DecodedStatus& s);  // "2.4", or "2.5" for no filter's bit
std::string stepText(const DecodedStatus& s);    // "10" to "500"
// Day and month name: "05 Jan  ".
std::string dateText(const DecodedStatus& s, const StatusDecoding& decoding);
std::string dateText(BcdByte month, BcdByte day, const StatusDecoding& decoding);
std::string hourText(const DecodedStatus& s);    // "9"
std::string minuteText(const DecodedStatus& s);  // "05"
std::string secondText(const DecodedStatus& s);  // "07"
// The clock as the panel shows it, with the blank after: "9:05:07 ".
std::string clockText(const DecodedStatus& s);

// The byte written in hexadecimal, capitals, no leading zero: 5 gives "5", 129 gives "81".
std::string hexText(std::uint8_t byte);
std::string monthName(std::string_view monthText, std::string_view dayText,
                      bool takesLeadingZero = false);

}  // namespace paragon
