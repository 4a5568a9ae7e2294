#pragma once
// The open file on the screen in channel order, a page at a time.
#include <string>
#include <vector>

#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

std::string listingLine(const ProgramForm& form, const MemoryRecord& r);
void listRecords(Ui& ui, const MemoryStore& s);

// Lines from the listing's top row, a page at a time behind the form's page prompt, the rest of
// the area blanked after the last; false when the operator left with Esc (the area is then
// blanked and the prompt line rested).
bool pageLines(Ui& ui, const std::vector<std::string>& lines);
// Blanks the listing's area and rests the prompt line, as a listing does when it ends.
void leaveListing(Ui& ui);

}  // namespace paragon
