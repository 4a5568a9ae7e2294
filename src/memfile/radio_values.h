#pragma once
// The radio's values as every part of the suite names them: its 62 channels, its six modes and
// five crystal filters (as a record holds them, as the exchange files and the status dump name
// them, and the keys that select them), and the frequency a record keeps in two fields.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace paragon {

inline constexpr int kLastChannel = 61;  // channels are 00 to 61

// The radio's frequencies, in hertz: its entry takes 0.1 to 29.999 MHz to the tens of hertz (as
// the console's frequency dialog, rigctld, XML-RPC and the page take them); its display shows
// up to 29.999.99 (a step can reach it); a record keeps 0.1 to 29.9999 MHz to the 100 Hz.
inline constexpr long long kLowestHz = 100'000;
inline constexpr long long kHighestEntryHz = 29'999'000;
inline constexpr long long kHighestShownHz = 29'999'990;
inline constexpr long long kHighestRecordHz = 29'999'900;
// Why an entry outside the range is refused, in every program's words.
inline constexpr std::string_view kEntryRangeRefusal = "frequencies are 0.1 to 29.999 MHz";
// Whether MHz as typed ("14.250") are within what the entry takes.
bool frequencyInRange(std::string_view mhz);

struct RadioMode {
  std::string_view record;       // 4 characters, as a record and the decoded status hold it
  std::string_view csv;          // as memory-programming tools spell it
  std::string_view keys;         // the command characters a load types to select it
  std::string_view usualFilter;  // the filter a memory of this mode is given when none is named
  std::uint8_t statusBit;        // its bit in the status dump's mode byte
  char panelKey;                 // the console's key for it
  std::string_view panelKeys;    // what that key, and a network client's mode, sends
};

inline constexpr std::array<RadioMode, 6> kRadioModes = {{
    {"USB ", "USB", "O", "2.4", 0x04, 'U', "O"},
    {"LSB ", "LSB", "N", "2.4", 0x08, 'L', "N"},
    {"CW  ", "CW", "P", ".50", 0x02, 'C', "P"},
    {"AM  ", "AM", "M", "6.0", 0x10, 'A', "M"},
    {"FM  ", "FM", "L", "6.0", 0x20, 'F', "L"},
    // RTTY has no key of its own: the second function of CW. A load selects CW first.
    {"RTTY", "RTTY", "PXP", "2.4", 0x40, 'R', "XP"},
}};

// What the console's mode key `panelKey` sends.
constexpr std::string_view panelModeKeys(char panelKey) {
  for (const RadioMode& m : kRadioModes)
    if (m.panelKey == panelKey) return m.panelKeys;
  return {};
}

struct RadioFilter {
  std::string_view text;  // 3 characters, as a record and the decoded status hold it
  char key;               // the command character that selects it
  int passbandHz;
  std::uint8_t statusNibble;  // the upper four bits of the status dump's filter byte
  char panelKey;              // the console's key for it
};

inline constexpr std::array<RadioFilter, 5> kRadioFilters = {{
    {".25", 'V', 250, 0x0, '5'},
    {".50", 'U', 500, 0x1, '4'},
    {"1.8", 'T', 1800, 0x2, '3'},
    {"2.4", 'S', 2400, 0x4, '2'},
    {"6.0", 'R', 6000, 0x8, '1'},
}};

// What the console's filter key `panelKey` sends: the filter's command character.
constexpr std::string_view panelFilterKeys(char panelKey) {
  for (const RadioFilter& f : kRadioFilters)
    if (f.panelKey == panelKey) return std::string_view(&f.key, 1);
  return {};
}

// The mode or filter of that record text; nullptr for any other text.
const RadioMode* findMode(std::string_view record);
const RadioFilter* findFilter(std::string_view text);
// The mode the exchange files and the clients name so ("USB"); nullptr for any other name.
const RadioMode* modeNamed(std::string_view csv);
// Every mode by that name: "USB LSB CW AM FM RTTY".
std::string allModeNames();

// The two fields of a record's frequency from its six-character form "14.250": MHz "14" and
// kHz "2500", whose last digit is the hundreds of hertz, `hundreds`.
void splitFrequency(std::string_view sixCharacters, std::string& mhz, std::string& khz,
                    char hundreds = '0');
// The hundreds of hertz typed in a frequency field after the three kHz digits ("5.3305" gives
// '5'), or '0' when none was typed.
char hundredsTyped(std::string_view typed);

}  // namespace paragon
