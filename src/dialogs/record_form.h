#pragma once
// The record form in the message area, on which records are shown and entered.
#include <string>

#include "memfile/memory_file.h"
#include "screen/screen_ops.h"
#include "screen/ui.h"

namespace paragon {

void drawRecordForm(Ui& ui, const MemoryStore& s, const std::string& modeWord);
// Writes the record's values into the form's fields; the colours stay set afterwards.
void showRecord(Ui& ui, ColourPair colours, const MemoryRecord& r);
// A record shown in the form as it is stored: bright white.
inline constexpr ColourPair kStoredRecord{colour::kBrightWhite, colour::kBlack};

}  // namespace paragon
