#pragma once
// The record form's rules for what is typed into a record's fields: what an entry keeps of the
// text typed, and whether what it keeps is a value a record can hold. The programs' record form
// and the browser station's grid check an entry with the same rules.
#include <string>

namespace paragon {

// What each field keeps of a typed text: the channel its digits, zero-filled to two; the
// frequency its digits and points; the mode its letters and blanks in capitals, four wide; the
// filter its digits and points; the tag its letters, digits and blanks in capitals, seven wide.
std::string cleanChannel(std::string text);
std::string cleanFrequency(std::string text);
std::string cleanMode(std::string text);
std::string cleanFilter(std::string text);
std::string cleanTag(std::string text);

// A kept entry a record can hold: a frequency with one point from 0.1 to 29.999 MHz, one of the
// radio's six modes, one of its five filters.
bool isFrequency(const std::string& text);
bool isMode(const std::string& text);
bool isFilter(const std::string& text);

}  // namespace paragon
