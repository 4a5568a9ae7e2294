#pragma once
// The texts of a decoded status that the tables of cases compare, one function each.
#include <string>

#include "radio/status_texts.h"

namespace paragon {

inline std::string vfoName(const DecodedStatus& s) { return std::string(1, vfoLetter(s.vfo)); }
inline std::string shownDisplay(const DecodedStatus& s) { return displayText(s.display); }
// The date and the tag as the console shows them.
inline std::string shownDate(const DecodedStatus& s) { return dateText(s, StatusDecoding{}); }
inline std::string shownTag(const DecodedStatus& s) { return tagText(s, StatusDecoding{}); }

}  // namespace paragon
