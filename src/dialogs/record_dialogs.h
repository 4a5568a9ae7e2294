#pragma once
// The two record dialogs: adding new records one after another, and rewriting existing ones
// chosen by record number. Nothing is written until the whole record is confirmed.
#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

void addRecords(Ui& ui, MemoryStore& s, bool verify);
void editRecords(Ui& ui, MemoryStore& s, bool verify);

}  // namespace paragon
