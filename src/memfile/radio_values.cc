/*
 * Finds modes and filters by exact text in the header's constant tables, and checks and splits
 * typed frequencies. A lookup returns a pointer into those tables, which the caller must not free,
 * or nullptr.
 */
#include "memfile/radio_values.h"

#include "foundations/field_text.h"

namespace paragon {

const RadioMode* findMode(std::string_view record) {
  for (const RadioMode& m : kRadioModes)
    if (m.record == record) return &m;
  return nullptr;
}

bool frequencyInRange(std::string_view mhz) {
  // Half a hertz either way: the decimal text read as a double is not exact.
  const double hz = readNumber(mhz) * 1e6;
  // The top is the entry's limit, not the record's: "29.9995" is refused.
  return hz >= static_cast<double>(kLowestHz) - 0.5 &&
         hz <= static_cast<double>(kHighestEntryHz) + 0.5;
}

const RadioMode* modeNamed(std::string_view csv) {
  for (const RadioMode& m : kRadioModes)
    if (m.csv == csv) return &m;
  return nullptr;
}

std::string allModeNames() {
  std::string names;
  for (const RadioMode& m : kRadioModes) names += (names.empty() ? "" : " ") + std::string(m.csv);
  return names;
}

const RadioFilter* findFilter(std::string_view text) {
  for (const RadioFilter& f : kRadioFilters)
    if (f.text == text) return &f;
  return nullptr;
}

void splitFrequency(std::string_view six, std::string& mhz, std::string& khz, char hundreds) {
  // Positions are fixed, so one-digit MHz must arrive padded to two characters.
  mhz = std::string(six.substr(0, 2));
  khz = std::string(six.substr(3, 3)) + hundreds;
}

char hundredsTyped(std::string_view typed) {
  const auto point = typed.find('.');
  // In "5.3305" the point is at 1 and the digit at 5; "5.330" ends before that and gives '0'.
  if (point == std::string_view::npos || point + 4 >= typed.size()) return '0';
  const char c = typed[point + 4];
  return c >= '0' && c <= '9' ? c : '0';
}

}  // namespace paragon
