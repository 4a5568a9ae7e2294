#include "radio/status_dump.h"

#include <cstdio>
#include <string_view>

#include "foundations/field_text.h"
#include "memfile/radio_values.h"

namespace paragon {
namespace {

bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

char lowerDigit(const std::string& hex) { return hex.back(); }
// The upper digit of a hex text of two characters; 0 for one of one character.
char upperDigit(const std::string& hex) { return hex.size() >= 2 ? hex.front() : '\0'; }

std::string decimal(std::uint8_t b) { return std::to_string(static_cast<int>(b)); }
std::string frequencyDigit(std::uint8_t b) { return decimal(b).substr(0, 1); }
std::string offsetDigit(std::uint8_t b) { return decimal(b).substr(decimal(b).size() - 1); }

std::string twoDigitHex(std::uint8_t b) { return b <= 9 ? "0" + hexText(b) : hexText(b); }

}  // namespace

std::string hexText(std::uint8_t byte) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(byte));
  return buf;
}

std::string formatFrequency(const std::array<std::string, 7>& d) {
  return d[0] + d[1] + "." + d[2] + d[3] + d[4] + "." + d[5] + d[6];
}

std::string monthName(std::string_view monthText, std::string_view dayText, bool takesLeadingZero) {
  static constexpr std::array<std::string_view, 11> kNames = {
      " Jan  ", " Feb  ", " Mar  ", " April", " May  ", " June ",
      " July ", " Aug  ", " Sep  ", " Oct  ", " Nov  "};
  std::string_view month = monthText;
  if (takesLeadingZero && month.size() == 2 && month[0] == '0' && month[1] >= '1' &&
      month[1] <= '9')
    month = month.substr(1);
  std::string_view name = " Dec  ";
  for (int m = 1; m <= 11; ++m)
    if (month == std::to_string(m)) name = kNames[static_cast<std::size_t>(m - 1)];
  return std::string(dayText) + std::string(name);
}

void requestStatus(RadioLink& link, StatusDump& dump) {
  discardStaleInput(link);
  sendRaw(link, '\\');
  for (auto& b : dump.bytes) b = readByte(link);
}

void decodeStatus(const StatusDump& dump, DecodedStatus& s, const ProgramForm& form,
                  bool dateShown) {
  const bool full = form.fullStatusDecoding;
  std::array<std::string, 7> digits;
  for (int i = 0; i < 7; ++i) digits[static_cast<std::size_t>(i)] = frequencyDigit(dump.at(i + 1));
  s.frequencyText = formatFrequency(digits);

  const std::string display = hexText(dump.at(10));
  const char low = lowerDigit(display);
  s.vfoName = oneOf(low, "89AB") ? "A" : "B";
  if (full) {
    s.split = oneOf(low, "67AB");
    s.splitText = s.split ? "SPLIT" : " NUL ";
  }
  bool offsetShown = false;
  if (display.size() < 2) {
    s.displayText = " TAG ";
  } else {
    const char up = upperDigit(display);
    offsetShown = oneOf(up, "26A");
    s.displayText = oneOf(up, "89A") ? "DATE" : oneOf(up, "456") ? "TIME" : " TAG ";
  }

  s.channelText = hexText(dump.at(12));
  // The channel byte is two decimal digits written as hexadecimal ones: 0x61 is channel 61.
  const std::uint8_t channelByte = dump.at(12);
  s.channel = (channelByte >> 4) <= 9 && (channelByte & 0x0F) <= 9
                  ? (channelByte >> 4) * 10 + (channelByte & 0x0F)
                  : kUnreadableChannel;

  if (full) {
    s.offset = !offsetShown      ? OffsetSide::None
               : dump.at(14) > 1 ? OffsetSide::Minus
                                 : OffsetSide::Plus;
    if (offsetShown) {
      s.offsetText = std::string(dump.at(14) > 1 ? "-" : "+") + offsetDigit(dump.at(15)) +
                     offsetDigit(dump.at(16)) + "." + offsetDigit(dump.at(17)) +
                     offsetDigit(dump.at(18));
    } else {
      s.offsetText = "      ";
    }
  }

  s.tagText.assign(dump.bytes.begin() + 18, dump.bytes.begin() + 25);
  // The console shows no tag without a channel, and marks the scratch pad's.
  if (full && s.channel == kNoChannel) s.tagText = std::string(7, ' ');
  if (full && s.channel == kScratchPadChannel) s.tagText = std::string(" ") + '\xfb' + " PAD ";

  const std::string mode = hexText(dump.at(8));
  // The mode's bit, with the top bit set while the tuning rate is fast; TUNE is not a mode a
  // memory can hold. Any other byte keeps the last mode recognised.
  const std::uint8_t modeBits = dump.at(8) & 0x7F;
  if (modeBits == 0x01) s.modeText = "TUNE";
  for (const RadioMode& m : kRadioModes)
    if (modeBits == m.statusBit) s.modeText = std::string(m.record);

  if (full) s.speedText = dump.at(8) >= 16 && oneOf(upperDigit(mode), "89AC") ? "FAST" : "SLOW";

  const std::string filter = hexText(dump.at(9));
  if (dump.at(9) < 16) {
    s.filterText = ".25";
  } else {
    s.filterText = "2.5";  // no filter's bit: what the radio shows for none
    for (const RadioFilter& f : kRadioFilters)
      if (f.statusNibble == dump.at(9) >> 4) s.filterText = std::string(f.text);
  }

  if (full) {
    s.rxTxText = !offsetShown ? " NUL " : oneOf(lowerDigit(filter), "23AB") ? " TX  " : " RX  ";
    static constexpr std::array<std::string_view, 4> kSteps = {"10", "20", "50", "100"};
    s.stepText = dump.at(13) < 4 ? std::string(kSteps[dump.at(13)]) : "500";
  }

  if (!full || !dateShown) {
    const std::string month = hexText(dump.at(26));
    s.monthNumber = static_cast<int>(readNumber(month));
    s.dateText = monthName(month, twoDigitHex(dump.at(27)), form.monthNamesTakeLeadingZero);
  }

  s.hourText = hexText(dump.at(28));
  s.minuteText = twoDigitHex(dump.at(29));
  s.secondText = twoDigitHex(dump.at(30));
}

std::string displaySelection(const std::string& shown, const std::string& target) {
  static const std::string kOrder[3] = {" TAG ", "DATE", "TIME"};
  int from = 2;  // anything not recognised counts as the time display, which decoding never gives
  int to = 0;
  for (int i = 0; i < 3; ++i) {
    if (kOrder[i] == shown) from = i;
    if (kOrder[i] == target) to = i;
  }
  return std::string(static_cast<std::size_t>((to - from + 3) % 3), 'B');
}

}  // namespace paragon
