#pragma once
// The texts of a decoded status that the tables of cases compare, one function each.
#include <string>

#include "radio/status_texts.h"

namespace paragon {

inline std::string vfoName(const DecodedStatus& s) { return std::string(1, vfoLetter(s.vfo)); }
inline std::string shownDisplay(const DecodedStatus& s) { return displayText(s.display); }

}  // namespace paragon
