#pragma once
// The record form in the message area, on which records are shown and entered.
#include <string>

#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

void drawRecordForm(Ui& ui, const MemoryStore& s, const std::string& modeWord);
// Writes the record's values into the form's fields; the colours stay set afterwards.
void showRecord(Ui& ui, int foreground, int background, const MemoryRecord& r);

}  // namespace paragon
