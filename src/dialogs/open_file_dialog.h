#pragma once
// The open-or-create dialog of the memory-file menus.
#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

// The file name a typed name stands for, blank-padded to 12 characters.
std::string candidateFileName(const ProgramForm& form, const std::string& typed);

void openFileDialog(Ui& ui, MemoryStore& s, bool verify);
// Builds the two tables of the open file with "Wait" shown meanwhile.
void loadTables(Ui& ui, MemoryStore& s);

}  // namespace paragon
