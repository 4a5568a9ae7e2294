#pragma once
// The radio's 30-byte status reply and its decoding into the texts the screens show.
#include <array>
#include <cstdint>
#include <string>

#include "foundations/program_form.h"
#include "radio/radio_link.h"

namespace paragon {

inline constexpr int kStatusLength = 30;

struct StatusDump {
  std::array<std::uint8_t, kStatusLength> bytes{};
  // Byte n of the layout, counted from 1.
  std::uint8_t at(int n) const { return bytes[static_cast<std::size_t>(n - 1)]; }
};

// The memory channel the radio shows: 00 to 61, or one of these.
inline constexpr int kScratchPadChannel = 62;  // the scratch pad
inline constexpr int kNoChannel = 63;          // no memory channel is shown
inline constexpr int kUnreadableChannel = -1;  // a channel byte that is no channel number

enum class OffsetSide { None, Plus, Minus };

struct DecodedStatus {
  std::string frequencyText;  // 14.250.00
  std::string vfoName;        // "A" or "B"
  std::string splitText;      // "SPLIT" or " NUL "
  std::string offsetText;     // +00.60, or six blanks
  std::string rxTxText;       // " RX  ", " TX  " or " NUL "
  std::string displayText;    // " TAG ", "TIME" or "DATE"
  std::string channelText;    // hex text of the channel byte: "63" none, "62" the scratch pad
  int channel = kNoChannel;   // the same as a number
  bool split = false;         // the console only
  OffsetSide offset = OffsetSide::None;  // the console only
  // 7 characters; in the console, blank with no channel and " PAD " marked on the scratch pad.
  std::string tagText;
  std::string modeText;   // keeps its last recognised value
  std::string speedText;  // "FAST" or "SLOW"
  std::string filterText;
  std::string stepText;
  std::string dateText;  // day text and month name: "05 Jan  "
  int monthNumber = 0;
  std::string hourText;
  std::string minuteText;
  std::string secondText;
};

// Sends "\" and reads the 30 bytes of the reply.
void requestStatus(RadioLink& link, StatusDump& dump);
// Derives the decoded texts in the program's form (the utility's is reduced). While
// `dateShown` is set (the console has drawn the date once) the date is left as it was.
void decodeStatus(const StatusDump& dump, DecodedStatus& status, const ProgramForm& form,
                  bool dateShown = false);

// The display keys that bring the radio's clock display from `shown` to `target` (" TAG ",
// "DATE" or "TIME" as decoded): each "B" steps TAG, DATE, TIME and round again.
std::string displaySelection(const std::string& shown, const std::string& target);

// The byte written in hexadecimal, capitals, no leading zero: 5 gives "5", 129 gives "81".
std::string hexText(std::uint8_t byte);
std::string formatFrequency(const std::array<std::string, 7>& digits);
std::string monthName(std::string_view monthText, std::string_view dayText,
                      bool takesLeadingZero = false);

}  // namespace paragon
