#pragma once
// One memory channel as a PMF file stores it: 24 bytes, the fields back to back.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paragon {

inline constexpr int kRecordSize = 24;
inline constexpr int kMaxRecords = 62;

struct MemoryRecord {
  std::int16_t recordNumber = 0;     // its position in the file, 1 to 62
  std::string channel = "  ";        // 2: "00" to "61"
  std::string mhz = "  ";            // 2: whole MHz
  std::string khz = "    ";          // 4: kHz to the hundreds of hertz ("2305"); entries end in "0"
  std::string mode = "    ";         // 4: "USB ", "LSB ", "CW  ", "AM  ", "FM  ", "RTTY"
  std::string xtal = "   ";          // 3: ".25", ".50", "1.8", "2.4", "6.0"
  std::string alphaTag = "       ";  // 7

  // The two mhz characters and the first three of khz: what the frequency table sorts by.
  std::string frequencyKey() const { return mhz + khz.substr(0, 3); }
  // The frequency as shown: "14.225".
  std::string frequencyText() const { return mhz + "." + khz.substr(0, 3); }

  // The 24 bytes as stored: the number little-endian, then the texts in code page 437.
  std::array<std::uint8_t, kRecordSize> bytes() const;
  static MemoryRecord fromBytes(const std::array<std::uint8_t, kRecordSize>& b);
};

// The six working texts of the record being entered.
struct EntryFields {
  std::string channel = "  ";
  std::string mhz = "  ";
  std::string khz = "    ";
  std::string mode = "    ";
  std::string xtal = "   ";
  std::string alphaTag = "       ";
};

// The record of the entry fields, and the entry fields of a record.
MemoryRecord recordOf(const EntryFields& e);
EntryFields entryFieldsOf(const MemoryRecord& r);

}  // namespace paragon
