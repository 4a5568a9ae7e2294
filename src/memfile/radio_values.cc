#include "memfile/radio_values.h"

namespace paragon {

const RadioMode* findMode(std::string_view record) {
  for (const RadioMode& m : kRadioModes)
    if (m.record == record) return &m;
  return nullptr;
}

const RadioFilter* findFilter(std::string_view text) {
  for (const RadioFilter& f : kRadioFilters)
    if (f.text == text) return &f;
  return nullptr;
}

void splitFrequency(std::string_view six, std::string& mhz, std::string& khz) {
  mhz = std::string(six.substr(0, 2));
  khz = std::string(six.substr(3, 3)) + "0";
}

}  // namespace paragon
