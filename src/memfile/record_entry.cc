/*
 * Reduces typed text to the characters a record field may hold, then judges it. The cleaning
 * functions refuse nothing; a wrong value is only found by the tests at the end, which expect
 * cleaned text.
 */
#include "memfile/record_entry.h"

#include "foundations/field_text.h"
#include "memfile/memory.h"
#include "memfile/memory_file.h"
#include "memfile/radio_values.h"

namespace paragon {

std::string cleanChannel(std::string text) {
  keepOnly(text, kDigits);
  return padZerosLeft(2, text);
}

std::string cleanFrequency(std::string text) { return keepOnly(text, std::string(kDigits) + "."); }

std::string cleanMode(std::string text) {
  text = upperCase(text);
  keepOnly(text, kLettersAndBlank);
  // Blanks in front go before padding, because findMode matches all four characters: " usb"
  // becomes "USB ".
  return padRight(trimLeft(text), 4);
}

std::string cleanFilter(std::string text) { return keepOnly(text, std::string(kDigits) + "."); }

std::string cleanTag(std::string text) {
  text = upperCase(text);
  keepOnly(text, std::string(kLettersAndBlank) + std::string(kDigits));
  return padRight(text, kTagLength);
}

// The dot is required even for whole MHz: "14" is in range but refused.
bool isFrequency(const std::string& text) { return hasOneDot(text) && frequencyInRange(text); }
bool isMode(const std::string& text) { return findMode(text) != nullptr; }
bool isFilter(const std::string& text) { return findFilter(text) != nullptr; }

}  // namespace paragon
