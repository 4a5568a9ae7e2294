#pragma once
// The open-or-create dialog of the memory-file menus.
#include "foundations/ui.h"
#include "memfile/memory_file.h"

namespace paragon {

// The file name a typed name stands for, blank-padded to 12 characters.
std::string candidateFileName(const ProgramForm& form, const std::string& typed);

void openFileDialog(Ui& ui, MemoryStore& s, bool verify);

}  // namespace paragon
