#pragma once
// The radio's 30-byte status reply and its decoding into the radio's state: numbers and entries
// of the radio values table, which everything that compares or reports the radio reads. The
// texts the screens show are rendered from it by status_texts.h.
#include <array>
#include <cstdint>
#include <string>

#include "memfile/radio_values.h"
#include "radio/radio_link.h"

namespace paragon {

inline constexpr int kStatusLength = 30;

// Where each of the radio's values is in its status dump: byte numbers counted from 1.
enum StatusByte : int {
  kFrequencyFirst = 1,  // seven frequency digits, tens of MHz to tens of Hz, a byte each
  kFrequencyLast = 7,
  kModeByte = 8,      // the mode's bit, with the top bit set while tuning fast
  kFilterByte = 9,    // the filter in the upper four bits, the offset's use in the lower
  kDisplayByte = 10,  // the clock display and the offset in the upper four, VFO and split below
  kChannelByte = 12,  // two decimal digits written as hexadecimal ones
  kStepByte = 13,     // the tuning step's code, 0 to 4
  kOffsetDirectionByte = 14,  // above 1: minus
  kOffsetFirst = 15,          // four offset digits, a byte each
  kOffsetLast = 18,
  kTagFirst = 19,  // seven tag characters, a byte each
  kTagLast = 25,
  kMonthByte = 26,  // the clock, each byte two decimal digits written as hexadecimal ones
  kDayByte = 27,
  kHourByte = 28,
  kMinuteByte = 29,
  kSecondByte = 30,
};

struct StatusDump {
  std::array<std::uint8_t, kStatusLength> bytes{};
  // Byte n of the layout, counted from 1.
  std::uint8_t at(int n) const { return bytes[static_cast<std::size_t>(n - 1)]; }
};

// The memory channel the radio shows: 00 to 61, or one of these.
inline constexpr int kScratchPadChannel = 62;  // the scratch pad
inline constexpr int kNoChannel = 63;          // no memory channel is shown
inline constexpr int kUnreadableChannel = -1;  // a channel byte that is no channel number

enum class Vfo { A, B };
// The VFO not in use when `v` is.
inline Vfo otherVfo(Vfo v) { return v == Vfo::A ? Vfo::B : Vfo::A; }
enum class OffsetSide { None, Plus, Minus };
// Which side of the radio the repeater offset moves, while one is on.
enum class OffsetUse { None, Receive, Transmit };
enum class ClockDisplay { Tag, Date, Time };

// A byte of the radio's clock or channel: two decimal digits written as hexadecimal ones, 0x23
// for 23. What the radio writes is kept as it came, so that a byte that is no such number is
// shown as the radio sent it.
struct BcdByte {
  std::uint8_t code = 0;
  // The number the panel reads in it: its leading decimal digits (0x1A is 1, 0xA1 is 0).
  int value() const;
};

struct DecodedStatus {
  long frequency = 0;  // tens of hertz: 1425000 is 14.250.00 MHz
  Vfo vfo = Vfo::A;
  bool split = false;
  OffsetSide offset = OffsetSide::None;
  int offsetSize = 0;  // tens of kHz, four digits: 60 is +00.60 MHz
  OffsetUse offsetUse = OffsetUse::None;
  ClockDisplay display = ClockDisplay::Tag;
  std::uint8_t channelByte = 0x63;
  int channel = kNoChannel;  // 00 to 61, kScratchPadChannel, kNoChannel or kUnreadableChannel
  std::string tag = std::string(7, ' ');  // the radio's seven tag bytes
  // The mode keeps its last recognised value; nullptr before one or while tuning.
  const RadioMode* mode = nullptr;
  bool tuning = false;  // TUNE: the carrier for an antenna tuner, which no memory holds
  bool fastTuning = false;
  const RadioFilter* filter = nullptr;  // nullptr: no filter's bit, which the radio shows as 2.5
  int stepHz = 10;
  BcdByte month, day, hour, minute, second;
};

// Sends "\" and reads the 30 bytes of the reply.
void requestStatus(RadioLink& link, StatusDump& dump);
// Decodes the whole dump into the radio's state; how a program shows it is the texts' affair
// (status_texts.h).
void decodeStatus(const StatusDump& dump, DecodedStatus& status);

// The frequency of the status in hertz.
inline long long frequencyHz(const DecodedStatus& s) {
  return static_cast<long long>(s.frequency) * 10;
}

// The display keys that bring the radio's clock display from `shown` to `target`: each "B"
// steps TAG, DATE, TIME and round again.
std::string displaySelection(ClockDisplay shown, ClockDisplay target);

}  // namespace paragon
