/*
 * Turns the fields of a decoded status into short texts, keeping nothing between calls.
 * Frequencies and offsets go through `digits`, whose zero padding lets fixed `substr` positions
 * cut out the right places. Clock, date and channel bytes go through `hexText`: a BCD byte holds
 * one decimal digit in each half, so 0x59 printed in hexadecimal reads "59" without conversion.
 */
#include "radio/status_texts.h"

#include <cstdio>

#include "foundations/field_text.h"

namespace paragon {
namespace {

// Up to 9 `hexText` gives one character, so 5 needs the zero to become "05"; 0x10 has two already.
std::string twoDigitHex(std::uint8_t b) { return b <= 9 ? "0" + hexText(b) : hexText(b); }

// Pads on the left to at least `count` characters: 705000 with 7 gives "0705000". A longer number
// is not cut; the `max` keeps its negative difference from turning into a huge size.
std::string digits(long value, int count) {
  std::string text = std::to_string(value);
  return std::string(static_cast<std::size_t>(std::max(0, count - static_cast<int>(text.size()))),
                     '0') +
         text;
}

}  // namespace

std::string hexText(std::uint8_t byte) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(byte));
  return buf;
}

std::string monthName(std::string_view monthText, std::string_view dayText, bool takesLeadingZero) {
  static constexpr std::array<std::string_view, 11> kNames = {
      " Jan  ", " Feb  ", " Mar  ", " April", " May  ", " June ",
      " July ", " Aug  ", " Sep  ", " Oct  ", " Nov  "};
  std::string_view month = monthText;
  // The loop below compares with numbers written without a zero, so "05" must become "5" to match.
  if (takesLeadingZero && month.size() == 2 && month[0] == '0' && month[1] >= '1' &&
      month[1] <= '9')
    month = month.substr(1);
  // December is the starting value: "12", like any text that matches none of 1 to 11, leaves it in
  // place.
  std::string_view name = " Dec  ";
  for (int m = 1; m <= 11; ++m)
    if (month == std::to_string(m)) name = kNames[static_cast<std::size_t>(m - 1)];
  return std::string(dayText) + std::string(name);
}

std::string frequencyText(const DecodedStatus& s) {
  const std::string d = digits(s.frequency, 7);
  return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 2);
}

std::string frequencyMhzText(const DecodedStatus& s) { return frequencyText(s).substr(0, 6); }

void recordFrequency(const DecodedStatus& s, std::string& mhz, std::string& khz) {
  const std::string d = digits(s.frequency, 7);
  mhz = d.substr(0, 2);
  khz = d.substr(2, 4);
}

char vfoLetter(Vfo vfo) { return vfo == Vfo::A ? 'A' : 'B'; }

std::string splitText(const DecodedStatus& s) { return s.split ? "SPLIT" : " NUL "; }

std::string offsetText(const DecodedStatus& s) {
  if (s.offset == OffsetSide::None) return "      ";
  // A size of 60 becomes "0060", cut into "00" and "60".
  const std::string d = digits(s.offsetSize, 4);
  return (s.offset == OffsetSide::Minus ? "-" : "+") + d.substr(0, 2) + "." + d.substr(2, 2);
}

std::string offsetUseText(const DecodedStatus& s) {
  switch (s.offsetUse) {
    case OffsetUse::Receive: return " RX  ";
    case OffsetUse::Transmit: return " TX  ";
    default: return " NUL ";
  }
}

std::string displayText(ClockDisplay d) {
  switch (d) {
    case ClockDisplay::Date: return "DATE";
    case ClockDisplay::Time: return "TIME";
    default: return " TAG ";
  }
}

std::string channelText(const DecodedStatus& s) { return hexText(s.channelByte); }

std::string tagText(const DecodedStatus& s, const StatusDecoding& decoding) {
  if (decoding.full && s.channel == kNoChannel) return std::string(7, ' ');
  // One blank, the mark and five characters make the same seven as the blank tag above.
  if (decoding.full && s.channel == kScratchPadChannel) return std::string(" ") + '\xfb' + " PAD ";
  return s.tag;
}

std::string modeText(const DecodedStatus& s) {
  // Tuning is tested first, so it hides a mode the status also holds.
  if (s.tuning) return "TUNE";
  return s.mode ? std::string(s.mode->record) : std::string();
}

std::string speedText(const DecodedStatus& s) { return s.fastTuning ? "FAST" : "SLOW"; }

std::string filterText(const DecodedStatus& s) {
  return s.filter ? std::string(s.filter->text) : "2.5";
}

std::string stepText(const DecodedStatus& s) { return std::to_string(s.stepHz); }

std::string dateText(const DecodedStatus& s, const StatusDecoding& decoding) {
  return dateText(s.month, s.day, decoding);
}

std::string dateText(BcdByte month, BcdByte day, const StatusDecoding& decoding) {
  return monthName(hexText(month.code), twoDigitHex(day.code), decoding.monthLeadingZero);
}

std::string hourText(const DecodedStatus& s) { return hexText(s.hour.code); }
std::string minuteText(const DecodedStatus& s) { return twoDigitHex(s.minute.code); }
std::string secondText(const DecodedStatus& s) { return twoDigitHex(s.second.code); }

std::string clockText(const DecodedStatus& s) {
  // The hour has no leading zero; the blank makes "9:05:07 " as long as "10:05:07".
  return hourText(s) + ":" + minuteText(s) + ":" + secondText(s) + " ";
}

}  // namespace paragon
