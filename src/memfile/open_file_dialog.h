#pragma once
// The open-or-create dialog of the memory-file menus.
#include "foundations/ui.h"
#include "memfile/memory_file.h"

namespace paragon {

// NAME.PMF, or PARAGON.PMF for an empty name, blank-padded to 12 characters; a name holding
// "/" is refused as a bad file name.
std::string memoryFileName(const std::string& name);
// The file name a typed name stands for, blank-padded to 12 characters.
std::string candidateFileName(const ProgramForm& form, const std::string& typed);

void openFileDialog(Ui& ui, MemoryStore& s, bool verify);
// Builds the two tables of the open file with "Wait" shown meanwhile.
void loadTables(Ui& ui, MemoryStore& s);

}  // namespace paragon
