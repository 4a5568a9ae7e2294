#pragma once
// The open file on the screen in channel order, a page at a time.
#include "foundations/ui.h"
#include "memfile/memory_file.h"

namespace paragon {

std::string listingLine(const ProgramForm& form, const MemoryRecord& r);
void listRecords(Ui& ui, const MemoryStore& s);

}  // namespace paragon
