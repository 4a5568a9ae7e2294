/*
 * Converts between a file record, whose fields are text, and a Memory, whose channel and frequency
 * are numbers. Decoding checks the channel first, then the frequency, and stops at the first
 * problem; the search for doubled channels decodes the same way and passes over records that fail.
 * Memory counts frequency in tens of hertz, one digit finer than a record keeps.
 */
#include "memfile/memory.h"

#include <array>

#include "foundations/field_text.h"
#include "memfile/record_check.h"

namespace paragon {
namespace {

// Expects digits only; other characters would give a meaningless number, so callers check with
// allDigits first.
int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// The hundreds of hertz as seven digits or more: "0533050" gives MHz "05", kHz "3305".
std::string frequencyDigits(long frequency) {
  const std::string text = std::to_string(frequency);
  return std::string(text.size() < 7 ? 7 - text.size() : 0, '0') + text;
}

}  // namespace

// A mode outside the known table keeps its own text, so a decoded record can be written back
// unchanged.
std::string Memory::modeText() const { return mode ? std::string(mode->record) : otherMode; }

std::string Memory::filterText() const { return filter ? std::string(filter->text) : otherFilter; }

DecodedRecord fromRecord(const MemoryRecord& r) {
  DecodedRecord d;
  if (!allDigits(r.channel) || r.channel.size() != 2 || number(r.channel) > kLastChannel) {
    d.problem =
        RecordProblem{MemoryField::Channel, "channel " + shownText(r.channel) + " is not 00 to " +
                                                std::to_string(kLastChannel)};
    return d;
  }
  const std::string frequency = shownText(r.mhz) + "." + shownText(r.khz);
  if (r.mhz.size() != 2 || r.khz.size() != 4 || !allDigits(r.mhz) || !allDigits(r.khz)) {
    d.problem =
        RecordProblem{MemoryField::Frequency, "frequency " + frequency + " is not a frequency"};
    return d;
  }
  // MHz "14" and kHz "2000" make 142000 hundreds of hertz, stored below as 1420000.
  const int hundreds = number(r.mhz) * 10000 + number(r.khz);
  if (hundreds < kLowestHundreds || hundreds > kHighestHundreds) {
    d.problem = RecordProblem{MemoryField::Frequency, "frequency " + frequency + " MHz is not " +
                                                          std::string(kRecordRangeText)};
    return d;
  }
  Memory& m = d.memory;
  m.channel = number(r.channel);
  m.frequency = hundreds * 10L;
  m.mode = findMode(r.mode);
  // An unknown mode or filter is no problem for the record: its text is kept beside the null
  // pointer.
  if (!m.mode) m.otherMode = r.mode;
  m.filter = findFilter(r.xtal);
  if (!m.filter) m.otherFilter = r.xtal;
  m.tag = r.alphaTag;
  m.inUse = true;
  return d;
}

// The last digit is dropped, not rounded: 1420055 gives "14" and "2005". A frequency of eight
// digits would shift both fields.
std::string recordMhz(long frequency) { return frequencyDigits(frequency).substr(0, 2); }
std::string recordKhz(long frequency) { return frequencyDigits(frequency).substr(2, 4); }
std::string recordFrequencyText(long frequency) {
  return recordMhz(frequency) + "." + recordKhz(frequency);
}

// Does not look at `inUse`, so the caller decides which channels become records.
MemoryRecord toRecord(const Memory& m, int recordNumber) {
  MemoryRecord r;
  r.recordNumber = static_cast<std::int16_t>(recordNumber);
  r.channel = twoDigits(m.channel);
  r.mhz = recordMhz(m.frequency);
  r.khz = recordKhz(m.frequency);
  r.mode = m.modeText();
  r.xtal = m.filterText();
  r.alphaTag = m.tag;
  return r;
}

std::vector<ChannelTwice> channelsHeldTwice(const std::vector<MemoryRecord>& records) {
  std::array<int, kLastChannel + 1> firstRecord{};  // 0: no record holds the channel yet
  std::array<bool, kLastChannel + 1> named{};
  std::vector<ChannelTwice> twice;
  for (const MemoryRecord& r : records) {
    const DecodedRecord d = fromRecord(r);
    if (d.problem) continue;
    const auto c = static_cast<std::size_t>(d.memory.channel);
    if (firstRecord[c] == 0) {
      firstRecord[c] = r.recordNumber;
    } else if (!named[c]) {
      named[c] = true;
      // Reported once per channel, with its first two records: channel 5 in records 3, 8 and 9
      // gives one entry naming 3 and 8.
      twice.push_back({d.memory.channel, firstRecord[c], r.recordNumber});
    }
  }
  return twice;
}

std::vector<MemoryField> differingFields(const Memory& a, const Memory& b) {
  // When only one side is in use, that is the sole difference reported; two unused channels count
  // as equal whatever else they hold.
  if (a.inUse != b.inUse) return {MemoryField::InUse};
  std::vector<MemoryField> found;
  if (!a.inUse) return found;
  // To the 100 Hz a record keeps.
  if (a.frequency / 10 != b.frequency / 10) found.push_back(MemoryField::Frequency);
  // Trailing blanks do not count in a mode, but they do in a filter or tag.
  if (trimRight(a.modeText()) != trimRight(b.modeText())) found.push_back(MemoryField::Mode);
  if (a.filterText() != b.filterText()) found.push_back(MemoryField::Filter);
  if (a.tag != b.tag) found.push_back(MemoryField::Tag);
  return found;
}

}  // namespace paragon
