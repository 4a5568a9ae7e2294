#include "radio/status_dump.h"

#include <initializer_list>
#include <string>

namespace paragon {
namespace {

// The nibbles of a byte: its hexadecimal digits. A byte below 16 has no upper digit.
constexpr int lowNibble(std::uint8_t b) { return b & 0x0F; }
constexpr int highNibble(std::uint8_t b) { return b >> 4; }
// A set of nibbles as a mask of sixteen bits: bit n for the digit n.
constexpr std::uint16_t nibbles(std::initializer_list<int> digits) {
  std::uint16_t mask = 0;
  for (int d : digits) mask = static_cast<std::uint16_t>(mask | (1U << d));
  return mask;
}
constexpr bool in(std::uint16_t set, int nibble) { return (set >> nibble) & 1U; }

// The display byte's lower digit: VFO A, and split.
constexpr std::uint16_t kVfoANibbles = nibbles({0x8, 0x9, 0xA, 0xB});
constexpr std::uint16_t kSplitNibbles = nibbles({0x6, 0x7, 0xA, 0xB});
// Its upper digit: an offset shown, the date or the time on the clock display.
constexpr std::uint16_t kOffsetShownNibbles = nibbles({0x2, 0x6, 0xA});
constexpr std::uint16_t kDateNibbles = nibbles({0x8, 0x9, 0xA});
constexpr std::uint16_t kTimeNibbles = nibbles({0x4, 0x5, 0x6});
// The mode byte's upper digit while the tuning rate is fast.
constexpr std::uint16_t kFastNibbles = nibbles({0x8, 0x9, 0xA, 0xC});
// The filter byte's lower digit while the offset moves the transmit side.
constexpr std::uint16_t kTransmitOffsetNibbles = nibbles({0x2, 0x3, 0xA, 0xB});

constexpr std::uint8_t kTuneBit = 0x01;
constexpr std::uint8_t kModeBits = 0x7F;         // without the fast tuning rate's top bit
constexpr std::uint8_t kFirstTwoDigitByte = 16;  // from here a byte has two hexadecimal digits

// The first decimal digit of a byte: each frequency byte should be a digit 0 to 9.
int firstDigit(std::uint8_t b) { return std::to_string(static_cast<int>(b)).front() - '0'; }
// The last decimal digit: each offset byte should be a digit 0 to 9.
int lastDigit(std::uint8_t b) { return b % 10; }

}  // namespace

int BcdByte::value() const {
  // The leading decimal digits of the byte written in hexadecimal: 0x1A is 1, 0xA1 is 0.
  const int high = highNibble(code), low = lowNibble(code);
  if (code < kFirstTwoDigitByte) return low <= 9 ? low : 0;
  if (high > 9) return 0;
  return low <= 9 ? high * 10 + low : high;
}

void requestStatus(RadioLink& link, StatusDump& dump) {
  discardStaleInput(link);
  sendRaw(link, '\\');
  for (auto& b : dump.bytes) b = readByte(link);
}

void decodeStatus(const StatusDump& dump, DecodedStatus& s) {
  s.frequency = 0;
  for (int i = kFrequencyFirst; i <= kFrequencyLast; ++i)
    s.frequency = s.frequency * 10 + firstDigit(dump.at(i));

  // The display byte: its lower hexadecimal digit holds the VFO and split, its upper one (when
  // there is one) the clock display and whether an offset is on.
  const std::uint8_t display = dump.at(kDisplayByte);
  s.vfo = in(kVfoANibbles, lowNibble(display)) ? Vfo::A : Vfo::B;
  s.split = in(kSplitNibbles, lowNibble(display));
  const bool twoDigits = display >= kFirstTwoDigitByte;
  const bool offsetShown = twoDigits && in(kOffsetShownNibbles, highNibble(display));
  s.display = !twoDigits                              ? ClockDisplay::Tag
              : in(kDateNibbles, highNibble(display)) ? ClockDisplay::Date
              : in(kTimeNibbles, highNibble(display)) ? ClockDisplay::Time
                                                      : ClockDisplay::Tag;

  // The channel byte is two decimal digits written as hexadecimal ones: 0x61 is channel 61.
  s.channelByte = dump.at(kChannelByte);
  s.channel = highNibble(s.channelByte) <= 9 && lowNibble(s.channelByte) <= 9
                  ? highNibble(s.channelByte) * 10 + lowNibble(s.channelByte)
                  : kUnreadableChannel;

  s.offset = !offsetShown                        ? OffsetSide::None
             : dump.at(kOffsetDirectionByte) > 1 ? OffsetSide::Minus
                                                 : OffsetSide::Plus;
  s.offsetSize = 0;
  for (int i = kOffsetFirst; i <= kOffsetLast; ++i)
    s.offsetSize = s.offsetSize * 10 + lastDigit(dump.at(i));

  s.tag.assign(dump.bytes.begin() + (kTagFirst - 1), dump.bytes.begin() + kTagLast);

  // The mode's bit, with the top bit set while the tuning rate is fast; TUNE is not a mode a
  // memory can hold. Any other byte keeps the last mode recognised.
  const std::uint8_t modeByte = dump.at(kModeByte);
  const std::uint8_t modeBits = modeByte & kModeBits;
  if (modeBits == kTuneBit) {
    s.tuning = true;
    s.mode = nullptr;
  }
  for (const RadioMode& m : kRadioModes)
    if (modeBits == m.statusBit) {
      s.tuning = false;
      s.mode = &m;
    }
  s.fastTuning = modeByte >= kFirstTwoDigitByte && in(kFastNibbles, highNibble(modeByte));

  const std::uint8_t filterByte = dump.at(kFilterByte);
  s.filter = nullptr;
  for (const RadioFilter& f : kRadioFilters)
    if (f.statusNibble == highNibble(filterByte)) s.filter = &f;
  s.offsetUse = !offsetShown                                        ? OffsetUse::None
                : in(kTransmitOffsetNibbles, lowNibble(filterByte)) ? OffsetUse::Transmit
                                                                    : OffsetUse::Receive;

  static constexpr std::array<int, 4> kSteps = {10, 20, 50, 100};
  static constexpr int kOtherStep = 500;
  const std::uint8_t step = dump.at(kStepByte);
  s.stepHz = step < kSteps.size() ? kSteps[step] : kOtherStep;

  s.month.code = dump.at(kMonthByte);
  s.day.code = dump.at(kDayByte);
  s.hour.code = dump.at(kHourByte);
  s.minute.code = dump.at(kMinuteByte);
  s.second.code = dump.at(kSecondByte);
}

std::string displaySelection(ClockDisplay shown, ClockDisplay target) {
  const int from = static_cast<int>(shown);
  const int to = static_cast<int>(target);
  return std::string(static_cast<std::size_t>((to - from + 3) % 3), 'B');
}

}  // namespace paragon
