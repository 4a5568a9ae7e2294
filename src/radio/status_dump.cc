#include "radio/status_dump.h"

#include <string_view>

#include "foundations/field_text.h"
#include "radio/status_texts.h"

namespace paragon {
namespace {

bool oneOf(char c, std::string_view set) { return set.find(c) != std::string_view::npos; }

// The first decimal digit of a byte: each frequency byte should be a digit 0 to 9.
int firstDigit(std::uint8_t b) { return std::to_string(static_cast<int>(b)).front() - '0'; }
// The last decimal digit: each offset byte should be a digit 0 to 9.
int lastDigit(std::uint8_t b) { return b % 10; }

}  // namespace

int BcdByte::value() const { return static_cast<int>(readNumber(hexText(code))); }

void requestStatus(RadioLink& link, StatusDump& dump) {
  discardStaleInput(link);
  sendRaw(link, '\\');
  for (auto& b : dump.bytes) b = readByte(link);
}

void decodeStatus(const StatusDump& dump, DecodedStatus& s, const StatusDecoding& decoding,
                  bool dateShown) {
  s.decoding = decoding;
  s.frequency = 0;
  for (int i = 1; i <= 7; ++i) s.frequency = s.frequency * 10 + firstDigit(dump.at(i));

  // The display byte: its lower hexadecimal digit holds the VFO and split, its upper one (when
  // there is one) the clock display and whether an offset is on.
  const std::string display = hexText(dump.at(10));
  const char low = display.back();
  s.vfo = oneOf(low, "89AB") ? Vfo::A : Vfo::B;
  s.split = oneOf(low, "67AB");
  const char up = display.size() >= 2 ? display.front() : '\0';
  const bool offsetShown = oneOf(up, "26A");
  s.display = oneOf(up, "89A")   ? ClockDisplay::Date
              : oneOf(up, "456") ? ClockDisplay::Time
                                 : ClockDisplay::Tag;

  // The channel byte is two decimal digits written as hexadecimal ones: 0x61 is channel 61.
  s.channelByte = dump.at(12);
  s.channel = (s.channelByte >> 4) <= 9 && (s.channelByte & 0x0F) <= 9
                  ? (s.channelByte >> 4) * 10 + (s.channelByte & 0x0F)
                  : kUnreadableChannel;

  s.offset = !offsetShown      ? OffsetSide::None
             : dump.at(14) > 1 ? OffsetSide::Minus
                               : OffsetSide::Plus;
  s.offsetSize = 0;
  for (int i = 15; i <= 18; ++i) s.offsetSize = s.offsetSize * 10 + lastDigit(dump.at(i));

  s.tag.assign(dump.bytes.begin() + 18, dump.bytes.begin() + 25);

  // The mode's bit, with the top bit set while the tuning rate is fast; TUNE is not a mode a
  // memory can hold. Any other byte keeps the last mode recognised.
  const std::uint8_t modeBits = dump.at(8) & 0x7F;
  if (modeBits == 0x01) {
    s.tuning = true;
    s.mode = nullptr;
  }
  for (const RadioMode& m : kRadioModes)
    if (modeBits == m.statusBit) {
      s.tuning = false;
      s.mode = &m;
    }
  s.fastTuning = dump.at(8) >= 16 && oneOf(hexText(dump.at(8)).front(), "89AC");

  const std::uint8_t filterByte = dump.at(9);
  s.filter = nullptr;
  for (const RadioFilter& f : kRadioFilters)
    if (f.statusNibble == filterByte >> 4) s.filter = &f;
  s.offsetUse = !offsetShown                                ? OffsetUse::None
                : oneOf(hexText(filterByte).back(), "23AB") ? OffsetUse::Transmit
                                                            : OffsetUse::Receive;

  static constexpr std::array<int, 4> kSteps = {10, 20, 50, 100};
  s.stepHz = dump.at(13) < 4 ? kSteps[dump.at(13)] : 500;

  if (!decoding.full || !dateShown) {
    s.month.code = dump.at(26);
    s.day.code = dump.at(27);
  }
  s.hour.code = dump.at(28);
  s.minute.code = dump.at(29);
  s.second.code = dump.at(30);
}

std::string displaySelection(ClockDisplay shown, ClockDisplay target) {
  const int from = static_cast<int>(shown);
  const int to = static_cast<int>(target);
  return std::string(static_cast<std::size_t>((to - from + 3) % 3), 'B');
}

}  // namespace paragon
