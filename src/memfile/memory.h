#pragma once
// One memory channel as the suite reasons about it: numbers and entries of the radio values
// table, decoded once from the 24 bytes of a PMF record and encoded once back into them. What
// two memories differ in is a set of fields, from which the texts are rendered.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "memfile/memory_record.h"
#include "memfile/radio_values.h"

namespace paragon {

inline constexpr int kTagLength = 7;

// The lowest and highest frequency a record holds, in hundreds of hertz: the radio's range,
// 0.1 to 29.99999 MHz, to the 100 Hz a record keeps. Save, load and the CSV exchange agree on it.
inline constexpr int kLowestHundreds = kLowestHz / 100;          // 0.1 MHz
inline constexpr int kHighestHundreds = kHighestRecordHz / 100;  // 29.9999 MHz
inline constexpr std::string_view kRecordRangeText = "0.1 to 29.9999 MHz";

struct Memory {
  int channel = 0;     // 00 to 61 in a record the load takes
  long frequency = 0;  // tens of hertz, to the 100 Hz a record keeps: 533050 is 5.3305 MHz
  // nullptr: a text that is none of the radio's six modes or five filters ("TUNE" from a radio
  // saved while tuning, "2.5" from one without a filter's crystal), kept in `otherMode` and
  // `otherFilter` as the record spelled it, so that it goes back into a file as it came and a
  // load types the keys the radio takes for an unknown one.
  const RadioMode* mode = nullptr;
  const RadioFilter* filter = nullptr;
  std::string otherMode;
  std::string otherFilter;
  std::string tag = std::string(kTagLength, ' ');  // the radio's seven tag bytes
  bool inUse = false;                              // false: the channel holds no memory

  // The mode and filter as a record spells them: "USB ", "2.4".
  std::string modeText() const;
  std::string filterText() const;
};

// The fields of a memory, as the check of the radio against a file and `paragon-pmf diff`
// name them.
enum class MemoryField { InUse, Channel, Frequency, Mode, Filter, Tag };

// Why a record does not decode: the field, and the reason in the operator's words.
struct RecordProblem {
  MemoryField field;
  std::string reason;  // "channel 7A is not 00 to 61"
};

// A record decoded: its memory, or the first field that is not what a record holds (the
// channel two digits 00 to 61, the frequency two MHz and four kHz digits making 0.1 to
// 29.9999 MHz). Mode and filter are never refused: an unknown one is kept as its text.
struct DecodedRecord {
  Memory memory;
  std::optional<RecordProblem> problem;
};
DecodedRecord fromRecord(const MemoryRecord& r);
// The record of a memory, with `recordNumber` as its place in the file.
MemoryRecord toRecord(const Memory& m, int recordNumber = 0);

// The frequency's two record fields: MHz "05" and kHz "3305", whose last digit is the hundreds
// of hertz.
std::string recordMhz(long frequency);
std::string recordKhz(long frequency);
// The frequency to the 100 Hz, as the comparison shows it: "05.3305".
std::string recordFrequencyText(long frequency);

// A channel that two records of one file hold: a file the programs did not write. A load of
// it would leave the radio with the second only, and a check could call it as in the file.
struct ChannelTwice {
  int channel = 0;
  int first = 0;  // the two records' numbers
  int second = 0;
};
// Every channel held by more than one of the records (each numbered as it stands in its file),
// with the first two records that hold it; records that do not decode are not counted.
std::vector<ChannelTwice> channelsHeldTwice(const std::vector<MemoryRecord>& records);

// The fields in which two memories of one channel differ: InUse alone when only one holds a
// memory, nothing when neither does. The channel itself is not compared.
std::vector<MemoryField> differingFields(const Memory& a, const Memory& b);

}  // namespace paragon
